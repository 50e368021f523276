-- Run with ardour7-lua: creates a session with one MIDI track carrying the
-- VST3 plug-in named by arg[3]. The JACK server must already be running.
--   ardour7-lua make-session.lua SESSION_DIR SESSION_NAME PLUGIN_NAME
local dir, name, plugname = arg[1], arg[2], arg[3]
assert(dir and name and plugname, "usage: make-session.lua DIR NAME PLUGIN")

assert(AudioEngine:set_backend("JACK", "", ""), "cannot select the JACK backend")
local s = create_session(dir, name, 48000)
assert(s, "cannot create session")

-- The plug-in manager is only populated once a session exists.
local found = false
for p in ARDOUR.LuaAPI.list_plugins():iter() do
  if p.type == ARDOUR.PluginType.VST3 and p.name == plugname then
    print("found VST3 " .. p.name .. " " .. p.unique_id)
    found = true
  end
end
assert(found, "VST3 plug-in '" .. plugname .. "' is not known to Ardour (scan failed?)")

local midi = ARDOUR.DataType("midi")
local tl = Session:new_midi_track(ARDOUR.ChanCount(midi, 1), ARDOUR.ChanCount(midi, 1), false,
  ARDOUR.PluginInfo(), nil, nil, 1, "Chords", ARDOUR.PresentationInfo.max_order,
  ARDOUR.TrackMode.Normal, true, false)
assert(tl:size() == 1, "cannot create the MIDI track")

for t in tl:iter() do
  local p = ARDOUR.LuaAPI.new_plugin(Session, plugname, ARDOUR.PluginType.VST3, "")
  assert(not p:isnil(), "cannot instantiate the plug-in")
  assert(t:add_processor_by_index(p, 0, nil, true) == 0, "cannot add the plug-in to the track")
  print("track " .. t:name() .. " id " .. t:to_stateful():id():to_s() .. " plugin " .. t:nth_plugin(0):display_name())
end

Session:save_state("", false, false, false, false, false)
print("session saved")

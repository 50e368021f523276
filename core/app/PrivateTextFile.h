#pragma once

#include <juce_core/juce_core.h>

// Replaces a file's content with the text the way juce::File::replaceWithText does with
// its default arguments (8-bit UTF-8 without byte-order mark, every lone LF written as
// CR LF, through a hidden temporary file beside the target that then takes its place),
// with two differences: the folder (when it has to be made) and the file are readable by
// their owner only, and the target is replaced only when the whole text was written.
// Returns whether the target now holds the text; on failure it keeps its old content.
bool replaceWithPrivateText (const juce::File& target, const juce::String& text);

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <dlfcn.h>

// Once loaded, the plug-in's module stays in the host's process even when the host
// unloads it: its window puts an X error handler into the process's chain of handlers,
// and a handler that another library installs after it may call it at any time later.
TEST (PluginModule, StaysInTheProcessWhenTheHostUnloadsIt)
{
    for (const auto* bundle : { VORNORVEL_VST3_BUNDLE, VORNORVEL_TEST_SERVICE_VST3_BUNDLE })
    {
        SCOPED_TRACE (bundle);
        const auto modules = juce::File (bundle).getChildFile ("Contents").findChildFiles (juce::File::findFiles, true, "*.so");
        ASSERT_EQ (modules.size(), 1);
        const auto path = modules[0].getFullPathName();

        ASSERT_EQ (dlopen (path.toRawUTF8(), RTLD_NOW | RTLD_NOLOAD), nullptr) << "loaded before the test";

        auto* handle = dlopen (path.toRawUTF8(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE (handle, nullptr) << dlerror();
        dlclose (handle);

        auto* stillThere = dlopen (path.toRawUTF8(), RTLD_NOW | RTLD_NOLOAD);
        EXPECT_NE (stillThere, nullptr) << "the module was unloaded";

        if (stillThere != nullptr)
            dlclose (stillThere);
    }
}

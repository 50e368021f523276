#pragma once

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace testing_support
{

// One row of a layout table: a component, a name for failure messages, and the bounds
// it must have in its parent.
struct Placement
{
    juce::String what;
    const juce::Component* component;
    juce::Rectangle<int> bounds;
};

// Checks every row and names each that differs:
//
//     EXPECT_TRUE (placedAsTable ({ { "e-mail field", &form.emailEditor, { 50, 300, 425, 35 } },
//                                   { "Login",        &form.loginButton, { 50, 507, 425, 50 } } }));
::testing::AssertionResult placedAsTable (const std::vector<Placement>& table);

// "(x, y, w, h)", as the tables write bounds.
juce::String describe (juce::Rectangle<int> r);

} // namespace testing_support

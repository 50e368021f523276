/*
 * Compares components' bounds with a table of expected ones and gathers the mismatches into one
 * googletest message, a line for each wrong row.
 */
#include "Layout.h"

namespace testing_support
{

juce::String describe (juce::Rectangle<int> r)
{
    return "(" + juce::String (r.getX()) + ", " + juce::String (r.getY()) + ", "
               + juce::String (r.getWidth()) + ", " + juce::String (r.getHeight()) + ")";
}

::testing::AssertionResult placedAsTable (const std::vector<Placement>& table)
{
    juce::StringArray wrong;

    for (const auto& row : table)
    {
        // A null component becomes a line of its own, so the rows after it are still checked.
        if (row.component == nullptr)
            wrong.add (row.what + ": no component");
        else if (row.component->getBounds() != row.bounds)
            wrong.add (row.what + ": expected " + describe (row.bounds) + ", got " + describe (row.component->getBounds()));
    }

    if (wrong.isEmpty())
        return ::testing::AssertionSuccess();

    return ::testing::AssertionFailure() << wrong.joinIntoString ("\n").toStdString();
}

} // namespace testing_support

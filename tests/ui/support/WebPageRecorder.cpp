/*
 * Collects the opened pages' addresses through an opener that refers to this object, so the
 * destructor must clear it.
 */
#include "WebPageRecorder.h"
#include "ui/widgets/WebPages.h"

namespace testing_support
{

WebPageRecorder::WebPageRecorder()
{
    WebPages::setOpener ([this] (const juce::URL& page) { opened.add (page.toString (true)); });
}

WebPageRecorder::~WebPageRecorder()
{
    WebPages::setOpener ({});
}

} // namespace testing_support

/*
 * Finds the folder for test pictures and writes PNG files, reporting failure by return value.
 */
#include "PicturesFolder.h"

#include <filesystem>
#include <system_error>

namespace testing_support
{

juce::File picturesFolder (const juce::String& subfolder)
{
    const juce::File folder (VORNORVEL_UI_PICTURES_DIR);
    return subfolder.isEmpty() ? folder : folder.getChildFile (subfolder);
}

bool writePng (const juce::Image& image, const juce::File& file)
{
    // A folder that another process made meanwhile counts as made.
    std::error_code error;
    std::filesystem::create_directories (file.getParentDirectory().getFullPathName().toStdString(), error);

    // The PNG is encoded in memory first, so the file is replaced only once both the folders and
    // the encoding have succeeded.
    juce::PNGImageFormat png;
    juce::MemoryOutputStream data;
    return ! error && png.writeImageToStream (image, data) && file.replaceWithData (data.getData(), data.getDataSize());
}

} // namespace testing_support

# The plug-in once more, for tests that need it to talk to the loopback fake chord
# service: the same shared code and VST3 wrapper as the shipped bundle, but linked with
# service addresses taken from the environment (ServiceAddressesFromEnvironment.cpp)
# instead of the ones fixed at build time. Neither JUCE nor the shared code is compiled
# again; only the wrapper's one source file is. Included by tests/CMakeLists.txt, in the
# Linux build and in the Windows one.
add_library(VornOrvelTestServiceAddresses STATIC ${CMAKE_CURRENT_LIST_DIR}/ServiceAddressesFromEnvironment.cpp)
target_include_directories(VornOrvelTestServiceAddresses PRIVATE $<TARGET_PROPERTY:VornOrvel,INCLUDE_DIRECTORIES>)
target_compile_definitions(VornOrvelTestServiceAddresses PRIVATE $<TARGET_PROPERTY:VornOrvel,COMPILE_DEFINITIONS>)
target_link_libraries(VornOrvelTestServiceAddresses PRIVATE juce::juce_recommended_config_flags juce::juce_recommended_warning_flags)
set_target_properties(VornOrvelTestServiceAddresses PROPERTIES POSITION_INDEPENDENT_CODE TRUE)

set(VORNORVEL_TEST_SERVICE_VST3_BUNDLE "${CMAKE_CURRENT_BINARY_DIR}/VornOrvelTestService.vst3")
add_library(VornOrvelTestService_VST3 MODULE)
target_link_options(VornOrvelTestService_VST3 PRIVATE "-Wl,--no-undefined" ${VORNORVEL_MODULE_LINK_OPTIONS})
target_include_directories(VornOrvelTestService_VST3 PRIVATE $<TARGET_PROPERTY:VornOrvel,INCLUDE_DIRECTORIES>)
target_link_libraries(VornOrvelTestService_VST3 PRIVATE
    VornOrvel
    juce::juce_audio_plugin_client_VST3
    VornOrvelTestServiceAddresses
    VornOrvelFontData)
set_target_properties(VornOrvelTestService_VST3 PROPERTIES
    OUTPUT_NAME VornOrvelTestService
    PREFIX "")

# The bundle's layout: one module per platform and architecture under Contents.
if(WIN32)
    set_target_properties(VornOrvelTestService_VST3 PROPERTIES
        SUFFIX .vst3
        LIBRARY_OUTPUT_DIRECTORY "${VORNORVEL_TEST_SERVICE_VST3_BUNDLE}/Contents/x86_64-win")
else()
    set_target_properties(VornOrvelTestService_VST3 PROPERTIES
        SUFFIX .so
        LIBRARY_OUTPUT_DIRECTORY "${VORNORVEL_TEST_SERVICE_VST3_BUNDLE}/Contents/${JUCE_TARGET_ARCHITECTURE}-linux"
        POSITION_INDEPENDENT_CODE TRUE
        VISIBILITY_INLINES_HIDDEN TRUE
        C_VISIBILITY_PRESET hidden
        CXX_VISIBILITY_PRESET hidden)
endif()

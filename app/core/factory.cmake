# The factory settings ":/Resources/Default" are written at build time from
# their readable description in resources/factory/Default.xml.
add_executable(mkstreamfile ${CMAKE_SOURCE_DIR}/tools/mkstreamfile/mkstreamfile.cpp)
target_link_libraries(mkstreamfile PRIVATE Qt5::Core)
set_target_properties(mkstreamfile PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)

set(MK_FACTORY_DIR ${CMAKE_CURRENT_BINARY_DIR}/factory)
set(MK_DEFAULT_XML ${CMAKE_SOURCE_DIR}/resources/factory/Default.xml)
add_custom_command(
  OUTPUT ${MK_FACTORY_DIR}/Default
  COMMAND ${CMAKE_COMMAND} -E make_directory ${MK_FACTORY_DIR}
  COMMAND mkstreamfile ${MK_DEFAULT_XML} ${MK_FACTORY_DIR}/Default
  DEPENDS mkstreamfile ${MK_DEFAULT_XML}
  COMMENT "Writing the factory settings"
  VERBATIM)
file(GENERATE OUTPUT ${MK_FACTORY_DIR}/factory.qrc CONTENT
  "<RCC>\n  <qresource prefix=\"/Resources\">\n    <file alias=\"Default\">${MK_FACTORY_DIR}/Default</file>\n  </qresource>\n</RCC>\n")
add_custom_command(
  OUTPUT ${MK_FACTORY_DIR}/qrc_factory.cpp
  COMMAND Qt5::rcc --name factory --output ${MK_FACTORY_DIR}/qrc_factory.cpp ${MK_FACTORY_DIR}/factory.qrc
  DEPENDS ${MK_FACTORY_DIR}/factory.qrc ${MK_FACTORY_DIR}/Default
  VERBATIM)
set_source_files_properties(${MK_FACTORY_DIR}/qrc_factory.cpp PROPERTIES SKIP_AUTOGEN ON)
target_sources(Z540Core PRIVATE ${MK_FACTORY_DIR}/qrc_factory.cpp)

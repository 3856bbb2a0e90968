# The one bitmap writer: the tests, the fuzz seeds, the benchmark's bitmaps and the sample's drawing all use it.
add_library(mikropic_bmp_writer STATIC ${CMAKE_CURRENT_LIST_DIR}/bmp_writer.cpp)
target_include_directories(mikropic_bmp_writer PUBLIC ${PROJECT_SOURCE_DIR}/tests)
mikropic_set_warnings(mikropic_bmp_writer)

# The scripts reach it through a program reading pixels on standard input; they run where a shell does.
if(NOT WIN32)
    add_executable(write_bitmap ${CMAKE_CURRENT_LIST_DIR}/write_bitmap.cpp)
    target_link_libraries(write_bitmap PRIVATE mikropic_bmp_writer)
    mikropic_set_warnings(write_bitmap)
endif()

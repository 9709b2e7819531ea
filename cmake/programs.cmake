# The Windows programs. Each is its entry point (ui/win32/program/) over the
# libraries of the folders; the libraries name their own dependencies, so the
# linker takes them in dependency order with no grouping and no forced symbols.
set(CRV_PROGRAM_LIBS ui_win32)
foreach(folder session protocol services extras net)
  foreach(lib ${folder}_win32 ${folder})
    if(TARGET ${lib})
      list(APPEND CRV_PROGRAM_LIBS ${lib})
    endif()
  endforeach()
endforeach()

include(${PROJECT_SOURCE_DIR}/tools/smileyfont/smiley_font.cmake)

add_executable(Corvelle WIN32 ui/win32/corvelle.rc ui/win32/program/winmain.cpp)
target_compile_options(Corvelle PRIVATE $<$<COMPILE_LANGUAGE:CXX>:-Wall -Wextra -Werror>)
target_include_directories(Corvelle PRIVATE ${PROJECT_SOURCE_DIR})
set_target_properties(Corvelle PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
target_link_libraries(Corvelle PRIVATE ${CRV_PROGRAM_LIBS}
                      comctl32 gdi32 user32 shell32 ws2_32 winmm ole32 oleaut32 uuid)
add_dependencies(Corvelle smiley_font)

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

# The webcam programs: each its entry point over its own folder's libraries
# and platform/, nothing of the chat program.
foreach(webcam Lumeni:viewer:lumeni Beamor:uploader:beamor)
  string(REPLACE ":" ";" parts ${webcam})
  list(GET parts 0 program)
  list(GET parts 1 folder)
  list(GET parts 2 base)
  add_executable(${program} WIN32 webcam/${folder}/win32/${base}.rc webcam/${folder}/win32/program/${base}_main.cpp)
  target_compile_options(${program} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:-Wall -Wextra -Werror>)
  target_include_directories(${program} PRIVATE ${PROJECT_SOURCE_DIR})
  set_target_properties(${program} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
  target_link_libraries(${program} PRIVATE webcam_${folder}_win32 webcam_${folder} webcam_common_win32 webcam_common
                        platform user32 gdi32 ole32 oleaut32 uuid)
endforeach()

# The programs as users get them: build/win/release/<program>.exe without its
# symbols (a small fraction of the size), and <program>.exe.debug beside it
# holding them for crash reports; the program names that file in its debug
# link. The tests run the programs as built, with their symbols.
find_program(CRV_OBJCOPY NAMES i686-w64-mingw32-objcopy REQUIRED)
find_program(CRV_STRIP NAMES i686-w64-mingw32-strip REQUIRED)
set(CRV_RELEASE_DIR ${CMAKE_BINARY_DIR}/release)
set(release_files)
foreach(program Corvelle Lumeni Beamor)
  set(shipped ${CRV_RELEASE_DIR}/${program}.exe)
  set(symbols ${CRV_RELEASE_DIR}/${program}.exe.debug)
  add_custom_command(OUTPUT ${shipped} ${symbols}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CRV_RELEASE_DIR}
    COMMAND ${CRV_OBJCOPY} --only-keep-debug $<TARGET_FILE:${program}> ${symbols}
    COMMAND ${CRV_STRIP} --strip-all -o ${shipped} $<TARGET_FILE:${program}>
    COMMAND ${CRV_OBJCOPY} --add-gnu-debuglink=${symbols} ${shipped}
    DEPENDS ${program}
    COMMENT "Stripping ${program}.exe for release (symbols in ${program}.exe.debug)"
    VERBATIM)
  list(APPEND release_files ${shipped} ${symbols})
endforeach()
# The smiley font goes beside the shipped program, as beside the built one.
set(shipped_font ${CRV_RELEASE_DIR}/CORVELLE.TTF)
add_custom_command(OUTPUT ${shipped_font}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CRV_RELEASE_DIR}
  COMMAND ${CMAKE_COMMAND} -E copy ${CRV_SMILEY_FONT} ${shipped_font}
  DEPENDS ${CRV_SMILEY_FONT}
  VERBATIM)
list(APPEND release_files ${shipped_font})
add_custom_target(release ALL DEPENDS ${release_files})

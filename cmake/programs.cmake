# The Windows programs. Each links the libraries of the folders it uses; the
# entry point lives in core/win32/program_entry.cpp (pulled in by WinMain).
set(CRV_PROGRAM_LIBS ui_win32 ui core_win32 core platform)
foreach(folder net protocol session services extras)
  if(TARGET ${folder}_win32)
    list(PREPEND CRV_PROGRAM_LIBS ${folder}_win32)
  endif()
  if(TARGET ${folder})
    list(APPEND CRV_PROGRAM_LIBS ${folder})
  endif()
endforeach()

add_executable(Corvelle WIN32 ui/win32/corvelle.rc)
set_target_properties(Corvelle PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
target_include_directories(Corvelle PRIVATE ${PROJECT_SOURCE_DIR})
# WinMain sits in a library: force its object in, and let the libraries see each other.
target_link_options(Corvelle PRIVATE -Wl,-u,_WinMain@16)
target_link_libraries(Corvelle PRIVATE -Wl,--start-group ${CRV_PROGRAM_LIBS} -Wl,--end-group
                      comctl32 gdi32 user32 shell32 ws2_32 winmm ole32 oleaut32 uuid)

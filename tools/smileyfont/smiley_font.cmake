# CORVELLE.TTF, the program's smiley font, built from our drawings with
# Debian's python3-fontforge and placed beside Corvelle.exe (the program adds
# ".\CORVELLE.TTF" from its own folder at start-up).
set(CRV_FONT_PYTHON /usr/bin/python3)
execute_process(COMMAND ${CRV_FONT_PYTHON} -c "import fontforge" RESULT_VARIABLE crv_no_fontforge
                OUTPUT_QUIET ERROR_QUIET)
if(crv_no_fontforge)
  message(FATAL_ERROR "The smiley font needs Debian's python3-fontforge for ${CRV_FONT_PYTHON} (scripts/setup installs it)")
endif()

set(CRV_SMILEY_FONT ${CMAKE_BINARY_DIR}/CORVELLE.TTF)
set(crv_font_sources ${CMAKE_CURRENT_LIST_DIR}/make_smiley_font.py ${CMAKE_CURRENT_LIST_DIR}/faces.py)
add_custom_command(OUTPUT ${CRV_SMILEY_FONT}
  COMMAND ${CRV_FONT_PYTHON} -B ${CMAKE_CURRENT_LIST_DIR}/make_smiley_font.py ${CRV_SMILEY_FONT}
  DEPENDS ${crv_font_sources}
  COMMENT "Drawing the smiley font CORVELLE.TTF"
  VERBATIM)
add_custom_target(smiley_font ALL DEPENDS ${CRV_SMILEY_FONT})

# The font file itself, read natively (no Wine needed).
add_test(NAME SmileyFont.File COMMAND ${CRV_FONT_PYTHON} -B -m unittest -v test_smiley_font
         WORKING_DIRECTORY ${CMAKE_CURRENT_LIST_DIR})
set_tests_properties(SmileyFont.File PROPERTIES ENVIRONMENT "CRV_SMILEY_FONT=${CRV_SMILEY_FONT}" TIMEOUT 120)

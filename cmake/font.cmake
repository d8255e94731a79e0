# The embedded UI font: the Simplified Chinese face of Noto Sans CJK (regular and bold), subset to
# the characters the game's sources hold plus ASCII and CJK punctuation, compiled into the engine
# as byte arrays. Include this after the quorvel_engine target is defined. The licence of the font
# ships beside it in assets/fonts/LICENSE-OFL.txt.

find_program(QUORVEL_PYFTSUBSET pyftsubset REQUIRED)
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(QUORVEL_FONT_SOURCE_DIR /usr/share/fonts/opentype/noto CACHE PATH
    "Folder holding NotoSansCJK-Regular.ttc and NotoSansCJK-Bold.ttc")
set(quorvel_font_face 2)  # the SC face of the collection (JP, KR, SC, TC, HK, ...)

# Every source file of the game can hold shown text: the text table, and the texts views build
# in code ("25/∞" in the talent view, a stand-in service's own screen). Collecting from all of
# src/ leaves no folder to forget; the few characters only comments or log lines use cost a few
# hundred bytes of font. The charset file changes only when the set does, so an edit elsewhere
# reruns the quick scan and not the subsetting.
file(GLOB_RECURSE quorvel_text_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/*.cpp
     ${CMAKE_SOURCE_DIR}/src/*.hpp)
set(quorvel_font_dir ${CMAKE_BINARY_DIR}/font)
file(MAKE_DIRECTORY ${quorvel_font_dir})

add_custom_command(
  OUTPUT ${quorvel_font_dir}/charset.txt
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/script/font_charset.py
          ${quorvel_font_dir}/charset.txt ${quorvel_text_sources}
  DEPENDS ${CMAKE_SOURCE_DIR}/script/font_charset.py ${quorvel_text_sources}
  COMMENT "Collecting the characters of the game's sources"
  VERBATIM)

set(quorvel_font_subsets)
set(quorvel_font_embeds)
foreach(style Regular Bold)
  set(subset ${quorvel_font_dir}/NotoSansSC-${style}-subset.otf)
  # Kept: the outlines, kerning, and the names with the copyright and licence (IDs 0-6, 13, 14).
  # Dropped: hinting, glyph names and the vertical metrics (text is only laid out across).
  add_custom_command(
    OUTPUT ${subset}
    COMMAND ${QUORVEL_PYFTSUBSET} ${QUORVEL_FONT_SOURCE_DIR}/NotoSansCJK-${style}.ttc
            --font-number=${quorvel_font_face} --text-file=${quorvel_font_dir}/charset.txt
            --layout-features=kern --name-IDs=0,1,2,3,4,5,6,13,14 --no-glyph-names
            --drop-tables+=VORG,vhea,vmtx,DSIG --no-hinting --output-file=${subset}
    DEPENDS ${quorvel_font_dir}/charset.txt ${QUORVEL_FONT_SOURCE_DIR}/NotoSansCJK-${style}.ttc
    COMMENT "Subsetting Noto Sans CJK SC ${style}"
    VERBATIM)
  list(APPEND quorvel_font_subsets ${subset})
  list(APPEND quorvel_font_embeds EmbeddedFont${style}=${subset})
endforeach()

add_custom_command(
  OUTPUT ${quorvel_font_dir}/embedded_font.cpp
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/script/embed_font.py
          ${quorvel_font_dir}/embedded_font.cpp ${quorvel_font_embeds}
  DEPENDS ${CMAKE_SOURCE_DIR}/script/embed_font.py ${quorvel_font_subsets}
  COMMENT "Embedding the subset fonts"
  VERBATIM)

target_sources(quorvel_engine PRIVATE ${quorvel_font_dir}/embedded_font.cpp)
target_compile_definitions(quorvel_engine PUBLIC QUORVEL_EMBEDDED_FONT=1)

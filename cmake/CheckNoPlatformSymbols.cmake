# Fails when the archive ARCHIVE needs a symbol of a platform library (read with NM): the engine's
# core must link without SDL, SDL_ttf, curl, fontconfig, libpng, libjpeg, libwebp or libmpg123.
execute_process(COMMAND ${NM} --undefined-only --format=just-symbols ${ARCHIVE}
                OUTPUT_VARIABLE symbols RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${NM} could not read ${ARCHIVE}")
endif()
string(REGEX MATCHALL "(^|\n)(SDL_|TTF_|IMG_|curl_|Fc[A-Z]|png_|jpeg_|WebP[A-Z]|mpg123_)[A-Za-z0-9_]*" found "${symbols}")
if(found)
  list(REMOVE_DUPLICATES found)
  string(REPLACE "\n" "" found "${found}")
  message(FATAL_ERROR "the engine's core needs platform symbols: ${found}")
endif()
message(STATUS "${ARCHIVE}: no platform symbol needed")

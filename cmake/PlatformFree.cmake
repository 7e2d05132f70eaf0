# The engine's core and the game include no platform header: for their sources these names lead
# to headers that stop the build, ahead of the real ones on the include path.
set(OVIVOLLEY_PLATFORM_HEADERS
    SDL.h SDL_audio.h SDL_image.h SDL_ttf.h SDL2/SDL.h SDL2/SDL_audio.h SDL2/SDL_image.h SDL2/SDL_ttf.h
    curl/curl.h fontconfig/fontconfig.h png.h jpeglib.h webp/decode.h mpg123.h)
set(OVIVOLLEY_PLATFORM_FREE_DIR ${CMAKE_BINARY_DIR}/platform-free-include)
foreach(header IN LISTS OVIVOLLEY_PLATFORM_HEADERS)
  file(CONFIGURE OUTPUT ${OVIVOLLEY_PLATFORM_FREE_DIR}/${header}
       CONTENT "#error \"${header} is a platform header: it belongs in engine/platform/<platform>/, behind an interface of engine/platform/\"\n")
endforeach()

function(ovivolley_platform_free target)
  target_include_directories(${target} BEFORE PRIVATE ${OVIVOLLEY_PLATFORM_FREE_DIR})
endfunction()

# Every external library the project uses, found once here.
find_package(PkgConfig REQUIRED)
# Minimum versions are the oldest releases with every call the engine makes:
#   SDL2 2.0.10       SDL_MOUSE_TOUCHID (touch input told apart from the mouse)
#   Bullet 2.81       btCollisionObjectWrapper in contact callbacks
#   OpenAL Soft 1.19  ALC_OUTPUT_LIMITER_SOFT (with the loopback device and HRTF control)
#   espeak-ng 1.49    the first espeak-ng, whose header is espeak-ng/speak_lib.h
find_package(SDL2 2.0.10 REQUIRED CONFIG)
pkg_check_modules(EPOXY  REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(IMGUI  REQUIRED IMPORTED_TARGET imgui)
pkg_check_modules(STB    REQUIRED IMPORTED_TARGET stb)
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet>=2.81)
pkg_check_modules(OPENAL REQUIRED IMPORTED_TARGET openal>=1.19)
pkg_check_modules(ESPEAK REQUIRED IMPORTED_TARGET espeak-ng>=1.49)
# The UI font is looked up by family name, wherever the system keeps it.
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
find_package(nlohmann_json 3.11 REQUIRED CONFIG)
find_package(CLI11 REQUIRED CONFIG)
find_package(glm REQUIRED CONFIG)
find_package(Threads REQUIRED)

find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
find_library(Recast_LIBRARY Recast REQUIRED)
find_library(Detour_LIBRARY Detour REQUIRED)
find_library(DetourCrowd_LIBRARY DetourCrowd REQUIRED)
add_library(gw_recast INTERFACE)
target_include_directories(gw_recast SYSTEM INTERFACE ${RECAST_INCLUDE_DIR})
target_link_libraries(gw_recast INTERFACE ${DetourCrowd_LIBRARY} ${Detour_LIBRARY} ${Recast_LIBRARY})

find_path(PCG_INCLUDE_DIR pcg_random.hpp REQUIRED)
add_library(gw_pcg INTERFACE)
target_include_directories(gw_pcg SYSTEM INTERFACE ${PCG_INCLUDE_DIR})

if(GW_BUILD_TESTS)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()
if(GW_BUILD_BENCH)
  find_package(benchmark REQUIRED CONFIG)
endif()

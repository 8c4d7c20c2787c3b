# libjpeg-turbo for the viewer's pages. Native builds use Debian's libjpeg62-turbo-dev; the
# Windows builds build the same version from Debian's source package (fetched by tools/deps into
# build/debian-src), cross-compiled with the MinGW toolchain and nasm for its SIMD code, once per
# build folder and without the network. Gives the target pagina_jpeg.
if(NOT PAGINA_WINDOWS)
  find_package(JPEG)
  if(NOT JPEG_FOUND)
    message(FATAL_ERROR "libjpeg not found: the viewer decodes pages with it (Debian libjpeg62-turbo-dev, see tools/deps)")
  endif()
  add_library(pagina_jpeg INTERFACE)
  target_link_libraries(pagina_jpeg INTERFACE JPEG::JPEG)
  return()
endif()

set(PAGINA_DEBIAN_SOURCES "${PROJECT_SOURCE_DIR}/build/debian-src" CACHE PATH
    "Debian source packages downloaded by tools/deps")
file(GLOB _jpeg_dsc "${PAGINA_DEBIAN_SOURCES}/libjpeg-turbo/libjpeg-turbo_*.dsc")
list(LENGTH _jpeg_dsc _jpeg_dsc_count)
if(NOT _jpeg_dsc_count EQUAL 1)
  message(FATAL_ERROR "Debian's source package of libjpeg-turbo is not in ${PAGINA_DEBIAN_SOURCES}/libjpeg-turbo: run tools/deps")
endif()
find_program(PAGINA_NASM nasm)
find_program(PAGINA_DPKG_SOURCE dpkg-source)
if(NOT PAGINA_NASM OR NOT PAGINA_DPKG_SOURCE)
  message(FATAL_ERROR "nasm and dpkg-source build libjpeg-turbo for Windows (Debian nasm, dpkg-dev, see tools/deps)")
endif()

# Unpacked with Debian's patches applied; again only when the package changes.
set(_jpeg_src "${CMAKE_BINARY_DIR}/libjpeg-turbo/src")
set(_jpeg_build "${CMAKE_BINARY_DIR}/libjpeg-turbo/build")
if(NOT EXISTS "${_jpeg_src}/CMakeLists.txt" OR "${_jpeg_dsc}" IS_NEWER_THAN "${_jpeg_src}/CMakeLists.txt")
  file(REMOVE_RECURSE "${_jpeg_src}")
  file(MAKE_DIRECTORY "${CMAKE_BINARY_DIR}/libjpeg-turbo")
  # apt-get checked the files against the signed release when it fetched them.
  execute_process(COMMAND ${PAGINA_DPKG_SOURCE} --no-check --no-copy -x "${_jpeg_dsc}" "${_jpeg_src}"
                  WORKING_DIRECTORY "${CMAKE_BINARY_DIR}/libjpeg-turbo" RESULT_VARIABLE _jpeg_rc OUTPUT_QUIET)
  if(NOT _jpeg_rc EQUAL 0)
    message(FATAL_ERROR "dpkg-source could not unpack ${_jpeg_dsc}")
  endif()
endif()

include(ExternalProject)
set(_jpeg_lib "${_jpeg_build}/libjpeg.a")
ExternalProject_Add(libjpeg_turbo_build
  SOURCE_DIR "${_jpeg_src}"
  BINARY_DIR "${_jpeg_build}"
  CMAKE_ARGS
    -DCMAKE_TOOLCHAIN_FILE=${CMAKE_TOOLCHAIN_FILE}
    -DCMAKE_BUILD_TYPE=Release
    # Never installed; a prefix of the build's own keeps its package files off "c:/".
    -DCMAKE_INSTALL_PREFIX=<BINARY_DIR>/prefix
    -DCMAKE_ASM_NASM_COMPILER=${PAGINA_NASM}
    -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF -DREQUIRE_SIMD=ON
    -DWITH_ARITH_DEC=ON -DWITH_MEM_SRCDST=ON
  BUILD_COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR> --target jpeg-static
  INSTALL_COMMAND ""
  BUILD_BYPRODUCTS "${_jpeg_lib}"
  UPDATE_COMMAND "" PATCH_COMMAND ""
  LOG_CONFIGURE ON LOG_BUILD ON LOG_OUTPUT_ON_FAILURE ON)
# The library's headers are in its source, jconfig.h is made in its build folder.
file(MAKE_DIRECTORY "${_jpeg_build}")
add_library(pagina_jpeg STATIC IMPORTED GLOBAL)
set_target_properties(pagina_jpeg PROPERTIES IMPORTED_LOCATION "${_jpeg_lib}"
                      INTERFACE_INCLUDE_DIRECTORIES "${_jpeg_src};${_jpeg_build}")
add_dependencies(pagina_jpeg libjpeg_turbo_build)

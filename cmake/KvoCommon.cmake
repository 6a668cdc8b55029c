# One interface target carries the language level, the warnings and the Qt
# defines; every library, test and the program link it.
add_library(kvo_common INTERFACE)
target_compile_features(kvo_common INTERFACE cxx_std_20)
target_include_directories(kvo_common INTERFACE ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR})
target_compile_definitions(kvo_common INTERFACE
  QT_RESTRICTED_CAST_FROM_ASCII
  QT_NO_CAST_TO_ASCII
  QT_NO_CAST_FROM_BYTEARRAY
  QT_NO_URL_CAST_FROM_STRING
  QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
  QT_DISABLE_DEPRECATED_UP_TO=0x060000)
target_compile_options(kvo_common INTERFACE -Wall -Wextra)
if(KVO_WERROR)
  target_compile_options(kvo_common INTERFACE -Werror)
endif()
# Address and undefined-behaviour sanitizers (scripts/test.sh --sanitize);
# undefined behaviour stops the test that meets it.
if(KVO_SANITIZE)
  set(kvo_sanitize_flags -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  target_compile_options(kvo_common INTERFACE ${kvo_sanitize_flags})
  target_link_options(kvo_common INTERFACE ${kvo_sanitize_flags})
endif()

# kvo_library(<name> [WIDGETS] DIR <folder> LIBS <deps...>)
# Builds a static library from every .cpp/.h/.ui/.qrc under <folder>, except
# sub-folders that hold a CMakeLists.txt of their own.
function(kvo_library name)
  cmake_parse_arguments(ARG "" "DIR" "LIBS" ${ARGN})
  if(NOT ARG_DIR)
    set(ARG_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
    ${ARG_DIR}/*.cpp ${ARG_DIR}/*.h ${ARG_DIR}/*.ui ${ARG_DIR}/*.qrc)
  file(GLOB_RECURSE subprojects CONFIGURE_DEPENDS ${ARG_DIR}/*/CMakeLists.txt)
  foreach(sub ${subprojects})
    get_filename_component(subdir ${sub} DIRECTORY)
    list(FILTER srcs EXCLUDE REGEX "^${subdir}/")
  endforeach()
  set(placeholder ${CMAKE_CURRENT_BINARY_DIR}/${name}_unit.cpp)
  if(NOT EXISTS ${placeholder})
    file(WRITE ${placeholder} "// translation unit that keeps an empty library linkable\n")
  endif()
  # Moc must scan again when files come or go: the Ninja rule of automoc
  # only follows the files it saw before, so drop its stamp when the list of
  # files changes.
  set(listing ${CMAKE_CURRENT_BINARY_DIR}/${name}_sources.txt)
  set(previous "")
  if(EXISTS ${listing})
    file(READ ${listing} previous)
  endif()
  if(NOT previous STREQUAL "${srcs}")
    file(WRITE ${listing} "${srcs}")
    file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/${name}_autogen/timestamp)
  endif()
  add_library(${name} STATIC ${srcs} ${placeholder})
  target_link_libraries(${name} PUBLIC kvo_common ${ARG_LIBS})
  set_target_properties(${name} PROPERTIES AUTOUIC_SEARCH_PATHS ${ARG_DIR})
endfunction()

# The program's version (major.minor.release.build), as a file version.
target_compile_definitions(kvo_common INTERFACE KVO_VERSAO="${PROJECT_VERSION}")

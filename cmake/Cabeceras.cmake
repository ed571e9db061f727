# Include paths per library: a library's headers are seen by the library
# itself and by the targets that link it, and by no other.
#
# Every header of the calling folder is linked into a folder of the build
# tree named after the library, under the same path it has in the source
# tree, and that folder is the library's public include path. So
# `#include "data/DB_Dll.h"` resolves where quintaro_data is linked, and is an
# error anywhere else: the compiler holds each layer to what it links.
function(quintaro_cabeceras objetivo)
  set(raiz "${CMAKE_BINARY_DIR}/cabeceras/${objetivo}")
  file(RELATIVE_PATH carpeta "${CMAKE_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}")
  # A header added later is linked at the next build, which sees the folder changed.
  file(GLOB cabeceras CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
  file(MAKE_DIRECTORY "${raiz}/${carpeta}")
  foreach(cabecera IN LISTS cabeceras)
    get_filename_component(nombre "${cabecera}" NAME)
    file(CREATE_LINK "${cabecera}" "${raiz}/${carpeta}/${nombre}" SYMBOLIC)
  endforeach()
  target_include_directories(${objetivo} PUBLIC "${raiz}")
endfunction()

# What every library of the program (not of its tests) declares once, after
# add_library: its headers as above, and the stricter rules its own sources
# keep: a text made from a C string says its encoding (QStringLiteral,
# QString::fromUtf8, QLatin1String), so no text is read as Latin-1 or UTF-8
# by accident. PRIVATE: the tests, which compare against many literal
# tables, keep Qt's implicit conversion.
function(quintaro_biblioteca objetivo)
  quintaro_cabeceras(${objetivo})
  target_compile_definitions(${objetivo} PRIVATE QT_NO_CAST_FROM_ASCII)
endfunction()

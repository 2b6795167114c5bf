# Every folder of src/ is a library of its own, and the build keeps the layers honest: a
# folder's sources see, on their include path, their own folder and the folders of the
# libraries they link, nothing else. An include of a folder above (or beside) that is not
# linked fails to compile, so an arrow cannot run the wrong way unnoticed.
#
# How: each library gets an include root of its own in the build tree that holds one symbolic
# link, from the folder's path under src/ to the folder. The root is the library's PUBLIC
# include directory, so it reaches exactly the libraries that link it (through PUBLIC links,
# the ones above those too). Headers are included by their path from src/
# ("engine/value/Value.h"); an include with "../" would step around the roots and is not used.
#
#   tavrix_folder_library(<target> <folder under src/> [EXCLUDE <file names>...]
#                         [PUBLIC <targets>...] [PRIVATE <targets>...])
#
# The library's sources are the folder's files (its subfolders are libraries of their own),
# less the EXCLUDE'd ones (a program's main.cpp, which its executable compiles); a folder of
# headers alone becomes an INTERFACE library.
function(tavrix_folder_library target folder)
  cmake_parse_arguments(PARSE_ARGV 2 ARG "" "" "EXCLUDE;PUBLIC;PRIVATE")
  set(folder_path ${CMAKE_SOURCE_DIR}/src/${folder})
  if(NOT IS_DIRECTORY ${folder_path})
    message(FATAL_ERROR "tavrix_folder_library: no folder src/${folder}")
  endif()

  set(root ${CMAKE_BINARY_DIR}/include-roots/${target})
  get_filename_component(link_parent ${root}/${folder} DIRECTORY)
  file(MAKE_DIRECTORY ${link_parent})
  file(CREATE_LINK ${folder_path} ${root}/${folder} SYMBOLIC)

  file(GLOB sources CONFIGURE_DEPENDS ${folder_path}/*.cpp)
  # The headers are listed too, so a window class declared in a header alone is still seen
  # by the meta-object compiler.
  file(GLOB headers CONFIGURE_DEPENDS ${folder_path}/*.h)
  foreach(name IN LISTS ARG_EXCLUDE)
    list(REMOVE_ITEM sources ${folder_path}/${name})
  endforeach()
  if(sources)
    add_library(${target} STATIC ${sources} ${headers})
    target_include_directories(${target} PUBLIC ${root})
    target_link_libraries(${target} PUBLIC ${ARG_PUBLIC} PRIVATE ${ARG_PRIVATE})
    tavrix_warnings(${target})
  else()
    if(ARG_PRIVATE)
      message(FATAL_ERROR "tavrix_folder_library: ${folder} has no sources to link privately")
    endif()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${root})
    target_link_libraries(${target} INTERFACE ${ARG_PUBLIC})
  endif()
endfunction()

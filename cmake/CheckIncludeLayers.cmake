# Fails when a source file includes a header of a higher layer, or lies in no listed folder.
#
#   cmake -DROOT=<source tree> -DFOLDERS=<folder:folder:...> -P CheckIncludeLayers.cmake
#
# FOLDERS is LUGORA_FOLDERS joined with ':', lowest layer first. A file belongs to the longest
# listed folder its path starts with. A quoted include that names a file of a listed folder may
# point to the same layer or a lower one; the SDK (sdk and its subfolders) may include only
# itself and platform/. Includes of files outside the listed folders (system and library
# headers, generated files) are not judged. Folders at the root that hold no game code are
# skipped when looking for files outside every layer.

cmake_minimum_required(VERSION 3.25)

if(NOT DEFINED ROOT OR NOT DEFINED FOLDERS)
    message(FATAL_ERROR "usage: cmake -DROOT=dir -DFOLDERS=a:b:c -P CheckIncludeLayers.cmake")
endif()
string(REPLACE ":" ";" folders "${FOLDERS}")
set(not_code bench build cmake content scripts tests)

# The index in `folders` of the longest listed folder containing `path`, or -1.
function(layer_of path out)
    set(best -1)
    set(best_length 0)
    set(index 0)
    foreach(folder ${folders})
        string(LENGTH "${folder}" length)
        string(FIND "${path}" "${folder}/" at)
        if(at EQUAL 0 AND length GREATER best_length)
            set(best ${index})
            set(best_length ${length})
        endif()
        math(EXPR index "${index} + 1")
    endforeach()
    set(${out} ${best} PARENT_SCOPE)
endfunction()

set(files)
file(GLOB entries RELATIVE ${ROOT} ${ROOT}/*)
foreach(entry ${entries})
    if(NOT IS_DIRECTORY ${ROOT}/${entry} OR entry IN_LIST not_code OR entry MATCHES "^(\\.|build)")
        continue()
    endif()
    file(GLOB_RECURSE found RELATIVE ${ROOT} ${ROOT}/${entry}/*.h ${ROOT}/${entry}/*.cpp)
    list(APPEND files ${found})
endforeach()
list(SORT files)

set(violations 0)
foreach(file ${files})
    layer_of("${file}" layer)
    if(layer LESS 0)
        message(STATUS "${file} is in no folder of LUGORA_FOLDERS")
        math(EXPR violations "${violations} + 1")
        continue()
    endif()
    list(GET folders ${layer} own)
    file(STRINGS ${ROOT}/${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line ${lines})
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*$" "\\1" included "${line}")
        if(NOT EXISTS ${ROOT}/${included})
            continue()
        endif()
        layer_of("${included}" target)
        if(target LESS 0)
            continue()
        endif()
        list(GET folders ${target} other)
        if(target GREATER layer)
            message(STATUS "${file} includes ${included}: ${other} is above ${own}")
            math(EXPR violations "${violations} + 1")
        elseif((own STREQUAL "sdk" OR own MATCHES "^sdk/")
               AND NOT (other STREQUAL "sdk" OR other MATCHES "^(sdk|platform)/"))
            message(STATUS "${file} includes ${included}: the SDK includes only platform/")
            math(EXPR violations "${violations} + 1")
        endif()
    endforeach()
endforeach()

list(LENGTH files count)
if(violations GREATER 0)
    message(FATAL_ERROR "include layers: ${violations} violation(s) in ${count} files")
endif()
message(STATUS "include layers: ${count} files, every include points down")

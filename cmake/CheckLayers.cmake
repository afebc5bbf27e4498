# Fails when a source file includes a header of a layer above its own, or of another feature,
# and when a folder holds sources but is no layer here: its includes would go unchecked.
# Run as: cmake -DSOURCE_ROOT=<src folder> [-DSTAMP=<file>] -P CheckLayers.cmake
#
# Layers, lowest first: storage -> common -> lease (the QtCore rules of a lease's duties) ->
# platform (widgets) -> f24, properties, receipts, deadlines (features, which never include each
# other)
# -> app.
cmake_minimum_required(VERSION 3.22)
if(NOT SOURCE_ROOT)
    message(FATAL_ERROR "SOURCE_ROOT not set")
endif()
get_filename_component(SOURCE_ROOT "${SOURCE_ROOT}" ABSOLUTE)

set(allowed_storage storage)
set(allowed_common storage common)
set(allowed_lease storage common lease)
set(allowed_platform storage common platform)
set(allowed_f24 storage common lease platform f24)
set(allowed_properties storage common lease platform properties)
set(allowed_receipts storage common lease platform receipts)
set(allowed_deadlines storage common lease platform deadlines)
set(allowed_app storage common lease platform f24 properties receipts deadlines app)
set(layers storage common lease platform f24 properties receipts deadlines app)

# Every folder with sources must be a layer; files beside the folders (main.cpp) are the
# program itself, above every layer.
file(GLOB_RECURSE sources RELATIVE "${SOURCE_ROOT}" "${SOURCE_ROOT}/*.h" "${SOURCE_ROOT}/*.cpp")
set(unknown "")
foreach(file ${sources})
    string(REGEX MATCH "^[^/]+/" top "${file}")
    string(REGEX REPLACE "/$" "" top "${top}")
    if(NOT top STREQUAL "" AND NOT top IN_LIST layers AND NOT top IN_LIST unknown)
        list(APPEND unknown "${top}")
    endif()
endforeach()
if(unknown)
    list(JOIN unknown "\n  " names)
    message(FATAL_ERROR "Source folders that are no layer, so their includes go unchecked "
                        "(give each its place in cmake/CheckLayers.cmake):\n  ${names}\n")
endif()

set(violations "")
foreach(layer ${layers})
    file(GLOB_RECURSE files "${SOURCE_ROOT}/${layer}/*.h" "${SOURCE_ROOT}/${layer}/*.cpp")
    foreach(file ${files})
        file(STRINGS "${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]+\"")
        foreach(line ${includes})
            string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" header "${line}")
            string(REGEX MATCH "^[a-z0-9_]+/" top "${header}")
            string(REGEX REPLACE "/$" "" top "${top}")
            if(top STREQUAL "" OR NOT top IN_LIST layers)
                continue() # generated files (moc) and headers beside the file
            endif()
            if(NOT top IN_LIST allowed_${layer})
                file(RELATIVE_PATH rel "${SOURCE_ROOT}" "${file}")
                string(APPEND violations "  ${rel} includes ${header}\n")
            endif()
        endforeach()
    endforeach()
endforeach()

if(violations)
    message(FATAL_ERROR "Includes that run against the layers:\n${violations}")
endif()
if(STAMP)
    file(TOUCH "${STAMP}")
endif()

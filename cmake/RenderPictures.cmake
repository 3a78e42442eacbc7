# The program's pictures are drawn as SVG in art/icons/ and rendered to PNG at
# build time: every NAME.svg becomes NAME.png at its pixel size and
# NAME@2x.png at twice that, for screens scaled to 200 %.

find_program(RSVG_CONVERT rsvg-convert REQUIRED)

# Pixel size of a picture at scale 1: the WxH at the end of its name, or the
# size of the few pictures whose name carries none.
function(vantrel_picture_size name out)
    if(name MATCHES "_([0-9]+)x([0-9]+)$")
        if(NOT CMAKE_MATCH_1 EQUAL CMAKE_MATCH_2)
            message(FATAL_ERROR "${name}: only square pictures are rendered")
        endif()
        set(${out} ${CMAKE_MATCH_1} PARENT_SCOPE)
    elseif(name MATCHES "^(StatusItemDefault|StatusItemBlinking|reload)$")
        # The notification area's size, which also fits a 25x25 button.
        set(${out} 22 PARENT_SCOPE)
    else()
        message(FATAL_ERROR "${name}: no pixel size known for this picture")
    endif()
endfunction()

# Adds the command that renders `svg` to `png`, `size` pixels square, and
# appends `png` to the list named `outputs`.
function(vantrel_render_picture svg png size outputs)
    get_filename_component(folder ${png} DIRECTORY)
    add_custom_command(OUTPUT ${png}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
        COMMAND ${RSVG_CONVERT} --format=png --width=${size} --height=${size} --output=${png} ${svg}
        DEPENDS ${svg}
        VERBATIM)
    set(${outputs} ${${outputs}} ${png} PARENT_SCOPE)
endfunction()

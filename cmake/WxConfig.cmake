# Imported targets from wx-config, one per set of wx libraries, so that the
# core library can link wxBase only while the user interface links wxGTK.
find_program(WX_CONFIG wx-config REQUIRED)

function(wx_config_target name libs)
    execute_process(COMMAND ${WX_CONFIG} --cxxflags ${libs}
                    OUTPUT_VARIABLE cflags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    execute_process(COMMAND ${WX_CONFIG} --libs ${libs}
                    OUTPUT_VARIABLE ldflags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    separate_arguments(cflags UNIX_COMMAND "${cflags}")
    separate_arguments(ldflags UNIX_COMMAND "${ldflags}")
    set(includes "")
    set(options "")
    foreach(flag IN LISTS cflags)
        if(flag MATCHES "^-I(.*)")
            list(APPEND includes "${CMAKE_MATCH_1}")
        else()
            list(APPEND options "${flag}")
        endif()
    endforeach()
    set(libraries "")
    set(link_options "")
    foreach(flag IN LISTS ldflags)
        if(flag MATCHES "^-l")
            list(APPEND libraries "${flag}")
        elseif(NOT flag MATCHES "^-L")
            list(APPEND link_options "${flag}")
        endif()
    endforeach()
    add_library(${name} INTERFACE IMPORTED GLOBAL)
    # System includes: the toolkit's own headers must not trip our warnings.
    set_target_properties(${name} PROPERTIES
        INTERFACE_SYSTEM_INCLUDE_DIRECTORIES "${includes}"
        INTERFACE_INCLUDE_DIRECTORIES "${includes}"
        INTERFACE_COMPILE_OPTIONS "${options}"
        INTERFACE_LINK_OPTIONS "${link_options}"
        INTERFACE_LINK_LIBRARIES "${libraries}")
endfunction()

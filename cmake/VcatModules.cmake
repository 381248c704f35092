# Modules the host program loads at run time: they sit next to it in the build tree and in
# lib/vcatset when installed. Only their entry points leave them, so a module's copy of the
# static libraries cannot clash with a host's own symbols or another module's.
function(vcat_runtime_module target)
    target_link_options(${target} PRIVATE "LINKER:--exclude-libs,ALL")
    set_target_properties(${target} PROPERTIES
        LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/src/app
        INSTALL_RPATH "$ORIGIN/..")
endfunction()
set(VCATSET_PLUGIN_INSTALL_DIR ${CMAKE_INSTALL_LIBDIR}/vcatset)

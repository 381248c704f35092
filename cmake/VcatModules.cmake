# Modules the host program loads at run time: they sit next to it in the build tree and in
# lib/vcatset when installed. Only their entry points leave them, so a module's copy of the
# static libraries cannot clash with a host's own symbols or another module's.
function(vcat_runtime_module target)
    target_link_options(${target} PRIVATE "LINKER:--exclude-libs,ALL")
    set_target_properties(${target} PROPERTIES
        LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/src/app
        INSTALL_RPATH "$ORIGIN/..")
    vcat_installed_runpath(${target})
endfunction()

# What gets installed carries its installed run path in the build tree too. A run path that
# differs at install is padded by CMake with empty entries, to be edited in place, and the
# dynamic linker reads an empty entry as the working directory; relinking at install instead
# leaves a plain `cmake --install` of a fresh build tree nothing to install. The build tree
# holds links to the contracts library where these run paths look (VcatContracts).
function(vcat_installed_runpath target)
    set_target_properties(${target} PROPERTIES BUILD_WITH_INSTALL_RPATH ON)
endfunction()
set(VCATSET_PLUGIN_INSTALL_DIR ${CMAKE_INSTALL_LIBDIR}/vcatset)

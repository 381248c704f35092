# cmake --install: the contracts library, the plugins, the host headers and a package config
# so that another host can find_package(VcatSet). What only a build needs (headers, the link
# file, the package config) is the component VcatSetDev.
include(CMakePackageConfigHelpers)

install(TARGETS VcatContracts VcatSetApi EXPORT VcatSetTargets
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT VcatSet NAMELINK_COMPONENT VcatSetDev
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT VcatSetDev
    RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT VcatSet)
install(TARGETS VcatSet VcatSetCore VcatSetPdf EXPORT VcatSetTargets
    LIBRARY DESTINATION ${VCATSET_PLUGIN_INSTALL_DIR} COMPONENT VcatSet)

file(GLOB contract_headers ${PROJECT_SOURCE_DIR}/src/contracts/*.h)
file(GLOB api_headers ${PROJECT_SOURCE_DIR}/src/vcatset/api/*.h)
install(FILES
    ${contract_headers}
    ${PROJECT_BINARY_DIR}/src/contracts/VcatContractsExport.h
    ${api_headers}
    DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/vcatset
    COMPONENT VcatSetDev)

set(config_dir ${CMAKE_INSTALL_LIBDIR}/cmake/VcatSet)
install(EXPORT VcatSetTargets NAMESPACE VcatSet:: DESTINATION ${config_dir} COMPONENT VcatSetDev)
configure_package_config_file(${CMAKE_CURRENT_SOURCE_DIR}/cmake/VcatSetConfig.cmake.in
    ${CMAKE_CURRENT_BINARY_DIR}/VcatSetConfig.cmake
    INSTALL_DESTINATION ${config_dir}
    PATH_VARS VCATSET_PLUGIN_INSTALL_DIR)
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/VcatSetConfigVersion.cmake
    VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES
    ${CMAKE_CURRENT_BINARY_DIR}/VcatSetConfig.cmake
    ${CMAKE_CURRENT_BINARY_DIR}/VcatSetConfigVersion.cmake
    DESTINATION ${config_dir}
    COMPONENT VcatSetDev)

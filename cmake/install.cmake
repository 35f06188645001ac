# Installation: the programs into bin/, their manual pages into
# share/man/man1/, the READMEs and the sample element files into
# share/doc/mpeph/.  The target "programs" builds what is installed and
# nothing else (no tests, no benchmarks).
include(GNUInstallDirs)

set(mpeph_programs)
foreach(program mpeph mpeph-els mpeph-chart)
  if(TARGET ${program})
    list(APPEND mpeph_programs ${program})
  endif()
endforeach()

add_custom_target(programs)
if(mpeph_programs)
  add_dependencies(programs ${mpeph_programs})
  install(TARGETS ${mpeph_programs} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

file(GLOB mpeph_manual_pages CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/man/*.1)
install(FILES ${mpeph_manual_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

install(FILES README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
foreach(tool els chart)
  if(EXISTS ${PROJECT_SOURCE_DIR}/tools/${tool}/README.md)
    install(FILES tools/${tool}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR}
            RENAME README.mpeph-${tool}.md)
  endif()
endforeach()
# examples/run/ is the working folder of `make run`, not a sample.
install(DIRECTORY examples/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples
        PATTERN run EXCLUDE)

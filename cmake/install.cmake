# Installation: the programs into bin/, their manual pages into
# share/man/man1/, the READMEs and the sample element files into
# share/doc/mpeph/, the Python module into the interpreter's folder (below).
# The target "programs" builds what is installed and nothing else (no tests,
# no benchmarks).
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

# The Python module: the package folder mpeph/ into the folder where Debian's
# interpreter looks under the prefix: /usr/lib/python3/dist-packages,
# /usr/local/lib/python3.X/dist-packages, elsewhere lib/python3.X/site-packages
# (for PREFIX=$HOME/.local that is the user's own site folder, which Python
# also searches).  The installation says where it went and whether the
# interpreter finds it there without PYTHONPATH.
if(TARGET mpeph_python)
  add_dependencies(programs mpeph_python)
  install(CODE "
    set(prefix \"\${CMAKE_INSTALL_PREFIX}\")
    if(prefix STREQUAL \"/usr\")
      set(python_dir \"\${prefix}/lib/python3/dist-packages\")
    elseif(prefix STREQUAL \"/usr/local\")
      set(python_dir \"\${prefix}/lib/python${MPEPH_PYTHON_VERSION}/dist-packages\")
    else()
      set(python_dir \"\${prefix}/lib/python${MPEPH_PYTHON_VERSION}/site-packages\")
    endif()
    file(INSTALL \"${MPEPH_PYTHON_PACKAGE}\" DESTINATION \"\${python_dir}\"
         FILES_MATCHING PATTERN \"*.py\" PATTERN \"*.so\" PATTERN \"__pycache__\" EXCLUDE)
    if(\"\$ENV{DESTDIR}\" STREQUAL \"\")
      execute_process(COMMAND \"${MPEPH_PYTHON_EXECUTABLE}\" -c
                              \"import sys; sys.exit(sys.argv[1] not in sys.path)\" \"\${python_dir}\"
                      RESULT_VARIABLE not_found)
      if(not_found)
        message(STATUS \"The Python module mpeph is in \${python_dir}: PYTHONPATH=\${python_dir} ${MPEPH_PYTHON_EXECUTABLE} finds it\")
      else()
        message(STATUS \"The Python module mpeph is in \${python_dir}: ${MPEPH_PYTHON_EXECUTABLE} finds it there\")
      endif()
    endif()
  ")
endif()

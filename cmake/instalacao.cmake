# The programs find assets/ beside their own executable, so both programs
# and the assets live together in one private folder; bin/ holds links.
set(VELMORA_PASTA_PROGRAMA ${CMAKE_INSTALL_LIBDIR}/velmora)

foreach(programa velmora velmora-gerar)
  if(TARGET ${programa})
    install(TARGETS ${programa} RUNTIME DESTINATION ${VELMORA_PASTA_PROGRAMA})
    install(CODE "
      file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
      file(CREATE_LINK \"../${VELMORA_PASTA_PROGRAMA}/${programa}\"
           \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${programa}\" SYMBOLIC)")
  endif()
endforeach()

install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets DESTINATION ${VELMORA_PASTA_PROGRAMA})

if(UNIX AND NOT APPLE)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/velmora.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/velmora-mime.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME velmora.xml)
  install(FILES ${PROJECT_SOURCE_DIR}/assets/numerador_logo.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME velmora.svg)
  install(FILES ${PROJECT_SOURCE_DIR}/assets/numerador_logo.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/mimetypes
          RENAME application-x-velmora-project.svg)
  # Refresh the desktop's caches when installing for real (not into a staging DESTDIR).
  install(CODE "
    if(NOT \"\$ENV{DESTDIR}\")
      find_program(UPDATE_MIME update-mime-database)
      find_program(UPDATE_DESKTOP update-desktop-database)
      if(UPDATE_MIME)
        execute_process(COMMAND \${UPDATE_MIME} \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/mime\")
      endif()
      if(UPDATE_DESKTOP)
        execute_process(COMMAND \${UPDATE_DESKTOP} \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/applications\")
      endif()
    endif()")
endif()

# Copies the map folder into the run directory; a missing or empty folder copies nothing.
file(MAKE_DIRECTORY ${DESTINATION})
if(IS_DIRECTORY ${SOURCE})
  file(COPY ${SOURCE}/ DESTINATION ${DESTINATION})
endif()

# The files of controller/, one a line.
set(SOURCES
  Controller.cpp
  Controller.h
  MusicRemote.cpp
  MusicRemote.h
  PlayerController.cpp
  PlayerController.h
  WindowController.cpp
  WindowController.h
)

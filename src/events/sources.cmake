# The files of events/, one a line.
set(SOURCES
  Event.h
  EventDispatcher.cpp
  EventDispatcher.h
  GoBackEvent.h
  GotoEvent.h
  LogEvent.h
  MusicEvent.h
  PageChangeEvent.h
  PhotoWindowEvent.h
  TransitionEvent.h
  VideoWindowEvent.h
)

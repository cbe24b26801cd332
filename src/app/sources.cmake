# The files of app/, one a line.
set(SOURCES
  ContactSheet.cpp
  ContactSheet.h
  ControlsReport.cpp
  ControlsReport.h
  HeadlessStartup.cpp
  HeadlessStartup.h
  PreviewRunner.cpp
  PreviewRunner.h
  ProcessMemory.cpp
  ProcessMemory.h
  ScreenSetPreview.cpp
  ScreenSetPreview.h
  Velmora.cpp
  Velmora.h
)

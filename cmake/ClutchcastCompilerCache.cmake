# Compiles through ccache when it is installed (CLUTCHCAST_CCACHE=OFF turns it
# off). Paths are hashed relative to the checkout and the build folder is left
# out of the hash, so a clone in another folder reuses what this one compiled.
# Depend mode takes the headers from the compiler's own dependency file
# instead of running the preprocessor again, so a miss (every compile on a
# fresh machine) costs no more than the compile itself. The sloppiness lets
# it cache the units that read a precompiled header.
option(CLUTCHCAST_CCACHE "Compile through ccache when it is installed" ON)
if(CLUTCHCAST_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  find_program(CLUTCHCAST_CCACHE_PROGRAM ccache)
  if(CLUTCHCAST_CCACHE_PROGRAM)
    set(CMAKE_CXX_COMPILER_LAUNCHER
        ${CMAKE_COMMAND} -E env CCACHE_BASEDIR=${CMAKE_SOURCE_DIR} CCACHE_NOHASHDIR=true CCACHE_DEPEND=true
        CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
        ${CLUTCHCAST_CCACHE_PROGRAM})
  endif()
endif()

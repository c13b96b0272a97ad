# SPDX-FileCopyrightText: 2026 The climate-map developers
# SPDX-License-Identifier: GPL-2.0-or-later
# Writes the page's service worker (web/service-worker.js) into FOLDER: its cache is named after
# the release's VERSION and a digest of the FILES it keeps (a list, the names beside it) and of
# the worker itself, so that any other set of files or another worker is another cache.
#   cmake -DTEMPLATE=... -DFOLDER=... -DVERSION=... -DFILES=a;b -P ServiceWorker.cmake
set(digests)
set(cached "./")
foreach(file ${FILES})
  file(SHA256 ${FOLDER}/${file} digest)
  string(APPEND digests "${file} ${digest}\n")
  string(APPEND cached " ${file}")
endforeach()
file(SHA256 ${TEMPLATE} digest)
string(APPEND digests "service-worker.js ${digest}\n")
string(SHA256 digest "${digests}")
string(SUBSTRING ${digest} 0 16 digest)
set(CLIMATE_CACHE_NAME "climate-map-${VERSION}-${digest}")
set(CLIMATE_CACHED_FILES ${cached})
configure_file(${TEMPLATE} ${FOLDER}/service-worker.js @ONLY)

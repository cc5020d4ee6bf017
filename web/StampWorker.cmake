# Writes the service worker into the page with the build's stamp: a hash of the files it caches,
# so each new build gets a cache of its own and the old one is dropped.
set(stamp "")
foreach(f index.html game.js game.wasm game.data manifest.webmanifest)
  file(SHA256 ${PAGE}/${f} h)
  string(APPEND stamp ${h})
endforeach()
string(SHA256 stamp "${stamp}")
string(SUBSTRING ${stamp} 0 16 stamp)
file(READ ${SRC} text)
string(REPLACE "@BUILD@" ${stamp} text "${text}")
file(WRITE ${PAGE}/sw.js "${text}")

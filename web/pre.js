// Runs inside the game's module before it starts: the saves' folder in IndexedDB, their
// write-through, and the frame timings the page reports.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  const dir = '/data';
  FS.mkdir(dir);
  FS.mount(IDBFS, {}, dir);
  // The first frame waits until the stored saves are back in the file system.
  addRunDependency('saves');
  FS.syncfs(true, function (err) {
    if (err) console.warn('stillhouse: stored data could not be read: ' + err);
    removeRunDependency('saves');
  });

  // A write under the saves' folder marks it; the end of the same frame sends it to IndexedDB.
  let dirty = false, syncing = false, again = false;
  const under = function (path) { return typeof path === 'string' && path.startsWith(dir + '/'); };
  const watch = function (name, pathOf) {
    const original = FS[name];
    FS[name] = function () {
      const result = original.apply(this, arguments);
      if (under(pathOf.apply(null, arguments))) dirty = true;
      return result;
    };
  };
  watch('write', function (stream) { return stream && stream.path; });
  watch('rename', function (from, to) { return to; });
  watch('unlink', function (path) { return path; });
  watch('mkdir', function (path) { return path; });
  const flush = function () {
    if (!dirty) return;
    if (syncing) { again = true; return; }
    dirty = false;
    syncing = true;
    FS.syncfs(false, function (err) {
      syncing = false;
      if (err) { console.warn('stillhouse: saves could not be stored: ' + err); dirty = true; }
      Module['savesStored'] = (Module['savesStored'] || 0) + 1;
      if (again) { again = false; dirty = true; flush(); }
    });
  };
  Module['flushSaves'] = flush;

  // How long each frame's work takes, for the page's figures.
  const times = new Float64Array(600);
  let count = 0, started = 0;
  Module['preMainLoop'] = function () { started = performance.now(); };
  Module['postMainLoop'] = function () {
    times[count++ % times.length] = performance.now() - started;
    flush();
  };
  Module['frameTimes'] = function () {
    const n = Math.min(count, times.length);
    const sorted = Array.from(times.subarray(0, n)).sort(function (a, b) { return a - b; });
    const mean = sorted.reduce(function (s, v) { return s + v; }, 0) / Math.max(n, 1);
    return { frames: count, mean: mean, p50: sorted[Math.floor(n * 0.5)] || 0, p95: sorted[Math.floor(n * 0.95)] || 0 };
  };
});

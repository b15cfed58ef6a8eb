// The browser's side of the game's storage (linked with --js-library; called from
// app/web/browser_storage.cpp). Every state file of the data folder is one record of the
// IndexedDB database "velmora" (store "files", key = the file's name, value = its bytes):
// read into the page's memory file system before the game starts, and written record by
// record, on the frame a file changes, never as a copy of the whole folder.
//
// Writes: each round is one readwrite transaction, started on the frame of the change and
// committed as soon as its last put is in. A file with a merge (the preferences) is read
// back inside that transaction and put together with what this tab holds by the game's
// own merge (C++: velmora_storage_merge), so two tabs on one save never undo each other.
// The transaction is the lock across tabs: readwrite transactions on one store never
// overlap, in any tab, so nothing can come between the read and the write. (A Web Lock
// around it would add nothing to that, and its grant comes back a task later: a tab
// closed 50 ms after a clear lost the clear with one.)
//
// Failures: no IndexedDB, one that throws or does not open, or a write that fails, are
// said once (Module.onStorageProblem, the page's notice) and make velmora_storage_unsaved
// true. A failed write is tried again every kRetryMs until it works. A database that did
// not open is never written: the game started without its records and would overwrite
// them.
mergeInto(LibraryManager.library, {
  $VelmoraStorage__deps: ["$FS"],
  $VelmoraStorage: {
    kDatabase: "velmora",
    kFiles: "files",
    kMeta: "meta",
    kRetryMs: 3000,
    kOpenTimeoutMs: 4000,
    durability: "relaxed",
    folder: "/persist",
    db: null,
    problem: "",      // why nothing can be kept ("" while storage works)
    told: false,      // the notice has been shown
    failing: false,   // the last write failed; a retry is due
    // (Sets and maps are made in init(): the library's object is written out as text.)
    dirty: null,      // names of files changed since their last write
    merged: null,     // names of files that are merged, not replaced
    running: 0,       // write rounds under way
    retry: null,
    times: null,      // milliseconds from a change to its transaction's completion
    changedAt: null,  // name -> when it changed first since its last write
    init: function () {
      VelmoraStorage.dirty = new Set();
      VelmoraStorage.merged = new Set();
      VelmoraStorage.times = [];
      VelmoraStorage.changedAt = new Map();
    },
    urgent: function () {
      return VelmoraStorage.closing || document.visibilityState === "hidden";
    },
    closing: false,

    tell: function (text) {
      if (VelmoraStorage.told) return;
      VelmoraStorage.told = true;
      if (Module.onStorageProblem) Module.onStorageProblem(text);
    },
    callC: function (fn, name, text) {
      const args = [name, text].map(function (s) {
        if (s === null || s === undefined) return 0;
        const bytes = lengthBytesUTF8(s) + 1;
        const at = _malloc(bytes);
        stringToUTF8(s, at, bytes);
        return at;
      });
      try {
        const out = fn(args[0], args[1]);
        return out ? UTF8ToString(out) : null;
      } finally {
        args.forEach(function (at) { if (at) _free(at); });
      }
    },
    ready: function (problem) {
      VelmoraStorage.problem = problem;
      if (problem) VelmoraStorage.tell(problem);
      VelmoraStorage.callC(_velmora_storage_ready, problem, null);
    },

    // 1. Opening: the database, its records into the folder, and once the records of the
    //    file system this build used before (emscripten's IDBFS, database "/persist").
    open: function () {
      const S = VelmoraStorage;
      let settled = false;
      const finish = function (problem) {
        if (settled) return;
        settled = true;
        S.ready(problem);
      };
      // A database that never answers (blocked by another tab) must not keep the game
      // from starting; it is then left alone for this visit.
      setTimeout(function () {
        if (!settled && S.db) { S.db.close(); S.db = null; }
        finish("the browser's storage did not open in time");
      }, S.kOpenTimeoutMs);
      let request;
      try {
        if (typeof indexedDB === "undefined" || !indexedDB) throw new Error("this browser has no IndexedDB");
        request = indexedDB.open(S.kDatabase, 1);
      } catch (e) {
        finish("the browser's storage cannot be used (" + (e && e.message || e) + ")");
        return;
      }
      let created = false;
      request.onupgradeneeded = function () {
        created = true;
        const db = request.result;
        if (!db.objectStoreNames.contains(S.kFiles)) db.createObjectStore(S.kFiles);
        if (!db.objectStoreNames.contains(S.kMeta)) db.createObjectStore(S.kMeta);
      };
      request.onerror = function () {
        finish("the browser's storage did not open (" + (request.error && request.error.message || "refused") + ")");
      };
      request.onsuccess = function () {
        if (settled) { request.result.close(); return; }
        S.db = request.result;
        S.db.onversionchange = function () { S.db.close(); S.db = null; S.fail("another tab upgraded the storage"); };
        const load = function () {
          S.readAll(function (problem) {
            if (problem) { S.db.close(); S.db = null; }
            finish(problem);
          });
        };
        if (created) S.takeOverOldFiles(load);
        else load();
      };
    },
    readAll: function (done) {
      const S = VelmoraStorage;
      let tx;
      try {
        tx = S.db.transaction(S.kFiles, "readonly");
      } catch (e) {
        done("the browser's storage cannot be read (" + e.message + ")");
        return;
      }
      const store = tx.objectStore(S.kFiles);
      const keys = store.getAllKeys(), values = store.getAll();
      tx.oncomplete = function () {
        try { FS.mkdir(S.folder); } catch (e) {}
        keys.result.forEach(function (name, i) {
          const data = values.result[i];
          if (typeof name !== "string" || name.indexOf("/") >= 0 || !(data instanceof Uint8Array)) return;
          FS.writeFile(S.folder + "/" + name, data);
        });
        done("");
      };
      tx.onerror = tx.onabort = function () {
        done("the browser's storage cannot be read (" + (tx.error && tx.error.message || "aborted") + ")");
      };
    },
    takeOverOldFiles: function (done) {
      const S = VelmoraStorage;
      let old;
      try {
        old = indexedDB.open(S.folder);
      } catch (e) {
        done();
        return;
      }
      // No old database: its creation is called off, so nothing is left behind.
      old.onupgradeneeded = function () { old.transaction.abort(); };
      old.onerror = function (e) { e.preventDefault && e.preventDefault(); done(); };
      old.onsuccess = function () {
        const db = old.result;
        if (!db.objectStoreNames.contains("FILE_DATA")) { db.close(); done(); return; }
        const read = db.transaction("FILE_DATA", "readonly").objectStore("FILE_DATA");
        const keys = read.getAllKeys(), values = read.getAll();
        read.transaction.oncomplete = function () {
          db.close();
          const tx = S.db.transaction(S.kFiles, "readwrite");
          const store = tx.objectStore(S.kFiles);
          keys.result.forEach(function (key, i) {
            const entry = values.result[i];
            const prefix = S.folder + "/";
            if (typeof key !== "string" || key.indexOf(prefix) !== 0 || !entry || !entry.contents) return;
            const name = key.slice(prefix.length);
            if (name.indexOf("/") >= 0) return;
            store.put(new Uint8Array(entry.contents), name);
          });
          tx.oncomplete = tx.onerror = tx.onabort = function () { done(); };
        };
        read.transaction.onerror = function () { db.close(); done(); };
      };
    },

    // 2. Writing: every changed file, in one round, now.
    changed: function (name) {
      const S = VelmoraStorage;
      S.dirty.add(name);
      if (!S.changedAt.has(name)) S.changedAt.set(name, performance.now());
      S.start();
    },
    start: function () {
      const S = VelmoraStorage;
      if (!S.db || S.dirty.size === 0) return;
      if (S.retry !== null && !S.urgent()) return;  // a failure waits for its retry
      const names = Array.from(S.dirty);
      S.dirty.clear();
      S.running++;
      const round = function (release) {
        S.write(names, function (ok) {
          S.running--;
          if (release) release();
          if (S.dirty.size > 0 && ok) S.start();
        });
      };
      round(null);
    },
    write: function (names, done) {
      const S = VelmoraStorage;
      const stored = [];
      let tx;
      try {
        tx = S.db.transaction(S.kFiles, "readwrite", { durability: S.durability });
      } catch (e) {
        S.failed(names, e);
        done(false);
        return;
      }
      const store = tx.objectStore(S.kFiles);
      let aborted = false, reading = 0;
      // Committed as soon as the last put is in: the page may be gone a moment later.
      const commit = function () { if (reading === 0 && tx.commit) tx.commit(); };
      try {
        names.forEach(function (name) {
        const path = S.folder + "/" + name;
        let data = null;
        try { data = FS.readFile(path); } catch (e) {}
        if (data === null) { store.delete(name); return; }
        if (!S.merged.has(name)) { store.put(data, name); return; }
        // Read back and merged inside this transaction: nothing can come between.
        const read = store.get(name);
        reading++;
        read.onsuccess = function () {
          reading--;
          const theirs = read.result instanceof Uint8Array ? new TextDecoder().decode(read.result) : null;
          const text = S.callC(_velmora_storage_merge, name, theirs);
          const out = text === null ? data : new TextEncoder().encode(text);
          store.put(out, name);
          stored.push(name);
          commit();
        };
        });
        commit();
      } catch (e) {
        // A put refused at once (quota): the round fails as a whole.
        aborted = true;
        tx.abort();
        S.failed(names, e);
        done(false);
        return;
      }
      tx.oncomplete = function () {
        const now = performance.now();
        names.forEach(function (name) {
          const at = S.changedAt.get(name);
          if (at !== undefined) { S.times.push(now - at); S.changedAt.delete(name); }
        });
        stored.forEach(function (name) { S.callC(_velmora_storage_stored, name, null); });
        if (S.failing) _velmora_storage_works_again();
        S.failing = false;
        done(true);
      };
      tx.onerror = function (e) { e.preventDefault(); };
      tx.onabort = function () {
        if (aborted) return;  // aborted above, already told
        S.failed(names, tx.error);
        done(false);
      };
    },
    failed: function (names, error) {
      const S = VelmoraStorage;
      names.forEach(function (n) { S.dirty.add(n); });
      const first = !S.failing;
      S.failing = true;
      if (first) {
        const text = "saving to the browser's storage failed (" + (error && (error.name + ": " + error.message) || "aborted") + ")";
        S.callC(_velmora_storage_failed, text, null);
        S.tell(text);
      }
      if (S.retry === null) {
        S.retry = setTimeout(function () { S.retry = null; S.start(); }, S.kRetryMs);
      }
    },
    fail: function (text) {
      VelmoraStorage.problem = text;
      VelmoraStorage.callC(_velmora_storage_failed, text, null);
      VelmoraStorage.tell(text);
    },
  },

  velmora_storage_open__deps: ["$VelmoraStorage"],
  velmora_storage_open: function (folder) {
    VelmoraStorage.init();
    VelmoraStorage.folder = UTF8ToString(folder);
    Module.velmoraStorage = VelmoraStorage;
    VelmoraStorage.open();
  },
  velmora_storage_merge_file__deps: ["$VelmoraStorage"],
  velmora_storage_merge_file: function (name) {
    VelmoraStorage.merged.add(UTF8ToString(name));
  },
  velmora_storage_file_changed__deps: ["$VelmoraStorage"],
  velmora_storage_file_changed: function (path) {
    const S = VelmoraStorage;
    const p = UTF8ToString(path);
    const prefix = S.folder + "/";
    if (p.indexOf(prefix) !== 0 || p.slice(prefix.length).indexOf("/") >= 0) return;
    S.changed(p.slice(prefix.length));
  },
  velmora_storage_closing__deps: ["$VelmoraStorage"],
  velmora_storage_closing: function (closing) {
    VelmoraStorage.closing = !!closing;
    VelmoraStorage.start();
  },
  velmora_storage_unsaved__deps: ["$VelmoraStorage"],
  velmora_storage_unsaved: function () {
    const S = VelmoraStorage;
    return S.problem || S.failing || !S.db ? 1 : 0;
  },
  velmora_storage_keep__deps: ["$VelmoraStorage"],
  velmora_storage_keep: function () {
    // Asked once, after the first clear: the browser may then never evict the save.
    const S = VelmoraStorage;
    if (!S.db || !navigator.storage || !navigator.storage.persist) return;
    const meta = S.db.transaction(S.kMeta, "readonly").objectStore(S.kMeta).get("persistAsked");
    meta.onsuccess = function () {
      if (meta.result) return;
      navigator.storage.persist().then(function (granted) {
        try {
          S.db.transaction(S.kMeta, "readwrite").objectStore(S.kMeta).put({ at: Date.now(), granted: granted }, "persistAsked");
        } catch (e) {}
      }, function () {});
    };
  },
});

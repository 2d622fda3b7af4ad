/**
 * @fileoverview Names the compiled script shares with code the compiler never sees: the
 * page (index.html), the game's EM_ASM snippets that call the page's Module members, and
 * the browser test and benchmarks, which drive the page from outside. The compiler keeps
 * every name declared here and shortens the rest of onestroke.js.
 * @externs
 */

// The file system (Module.FS: the global name is the compiler's to shorten), which the page
// mounts, fills from its own read of IndexedDB and saves to it, and the tests read; and the
// IndexedDB back-end's settings the page checks before it fills the folder itself.
var onestrokeFileSystem = {};
onestrokeFileSystem.filesystems = {};
onestrokeFileSystem.filesystems.IDBFS = {};
onestrokeFileSystem.filesystems.IDBFS.DB_VERSION = 0;
onestrokeFileSystem.filesystems.IDBFS.DB_STORE_NAME = "";
onestrokeFileSystem.filesystems.IDBFS.dbs = {};
onestrokeFileSystem.mkdir = function (path, mode) {};
onestrokeFileSystem.mkdirTree = function (path, mode) {};
onestrokeFileSystem.mount = function (type, opts, mountpoint) {};
onestrokeFileSystem.syncfs = function (populate, callback) {};
onestrokeFileSystem.readFile = function (path, opts) {};
onestrokeFileSystem.writeFile = function (path, data, opts) {};
onestrokeFileSystem.isDir = function (mode) {};
onestrokeFileSystem.isFile = function (mode) {};
onestrokeFileSystem.chmod = function (path, mode) {};
onestrokeFileSystem.utime = function (path, atime, mtime) {};
var onestrokeWriteOptions = {};
onestrokeWriteOptions.canOwn = true;

// SDL's audio state (Module.SDL2), whose context the page resumes at the first touch.
var onestrokeSdlAudio = {};
onestrokeSdlAudio.audioContext = {};

// The page's own members of Module: the game calls them through EM_ASM, and the page and
// the tests read the counters.
var onestrokePage = {};
onestrokePage.onestrokeCanvasSize = function () {};
onestrokePage.onestrokeEnded = function () {};
onestrokePage.onestrokeFailed = function (text) {};
onestrokePage.onestrokeFirstFrame = function () {};
onestrokePage.onestrokeKeepNote = function (note, number) {};
onestrokePage.onestrokeLog = function (text) {};
onestrokePage.onestrokeReplayNotes = function () {};
onestrokePage.onestrokeStartInParts = function () {};
onestrokePage.onestrokeSync = function () {};
onestrokePage.onestrokeHoldSyncs;
onestrokePage.onestrokeSyncBusy;
onestrokePage.onestrokeSyncs;
onestrokePage.onestrokeStorageWarnings;
onestrokePage.onestrokeWaitingForTab;

// The game's exported function the page's note keeper answers through (WebMain.cpp); the
// game's own EM_ASM calls it too, so its name must stay as exported.
onestrokePage._onestroke_note_kept = function (number, kept) {};

// The start-up benchmark's floor program (floor/): its page's one member, and the mark of
// its first frame the benchmark reads.
onestrokePage.floorSize = function () {};
onestrokePage.floorFirstFrameMs;

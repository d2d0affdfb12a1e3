// The Kelvarn extension of Tiled (1.8 and later): the map format "kelvarn", whose .kvlevel
// files name a level of a working copy of a DAT archive. Opening one reads the level
// through `kelvarn tiled --read`, which writes its map beside the .kvlevel; saving stores
// the map into the working copy through `kelvarn tiled --store`, which refuses what
// import-level refuses and writes the working copy as a new file renamed over it. Two
// actions in the Map menu start the viewer on the working copy and check the archive with
// `kelvarn check`.
//
// The tool is the one that `kelvarn tiled` recorded in the .kvlevel ("tool"), else
// kelvarn (kelvarn.exe on Windows) on the PATH.
(function () {
    "use strict";

    var windows = tiled.platform === "windows";
    var toolName = windows ? "kelvarn.exe" : "kelvarn";
    var viewerName = windows ? "kelvarn-viewer.exe" : "kelvarn-viewer";
    var started = [];  // viewers started, kept so that they outlive their action

    function folderOf(path) {
        var end = Math.max(path.lastIndexOf("/"), path.lastIndexOf("\\"));
        return end < 0 ? "" : path.substring(0, end + 1);
    }

    function fileNameOf(path) {
        return path.substring(folderOf(path).length);
    }

    function isAbsolute(path) {
        return /^([\\/]|[A-Za-z]:)/.test(path);
    }

    // The .kvlevel's JSON, with the working copy as a path from here.
    function readKvLevel(path) {
        var file = new TextFile(path, TextFile.ReadOnly);
        var text = file.readAll();
        file.close();
        var level = JSON.parse(text);
        if (typeof level.workingCopy !== "string" || typeof level.level !== "string")
            throw new Error(path + " is not a .kvlevel file (it needs workingCopy and level)");
        level.workingCopyPath = isAbsolute(level.workingCopy)
            ? level.workingCopy
            : folderOf(path) + level.workingCopy;
        return level;
    }

    // Runs the program; {started, code, out, err}.
    function run(program, args) {
        var process = new Process();
        var code;
        try {
            code = process.exec(program, args, false);
        } catch (e) {
            return { started: false, code: -2, out: "", err: String(e) };
        }
        var out = process.readStdOut(), err = process.readStdErr();
        return { started: code >= 0, code: code, out: out, err: err };
    }

    // The programs to try for the tool, in order.
    function toolCandidates(kvlevelPath) {
        var list = [];
        try {
            var level = readKvLevel(kvlevelPath);
            if (typeof level.tool === "string" && level.tool !== "" && File.exists(level.tool))
                list.push(level.tool);
        } catch (e) {
            // an unreadable .kvlevel is reported by the tool itself
        }
        list.push(toolName);
        return list;
    }

    // Runs the tool with args: the first candidate that starts. Throws when none does.
    function runTool(kvlevelPath, args) {
        var candidates = toolCandidates(kvlevelPath);
        for (var i = 0; i < candidates.length; ++i) {
            var result = run(candidates[i], args);
            if (result.started) {
                result.program = candidates[i];
                return result;
            }
        }
        throw new Error("cannot find the kelvarn tool: tried " + candidates.join(" and ") +
                        " (install kelvarn, put it on the PATH, or make the project again " +
                        "with `kelvarn tiled`)");
    }

    // What the tool said on standard error, without its "kelvarn: " prefixes.
    function message(result) {
        var text = (result.err || "").trim().replace(/^kelvarn: /gm, "");
        return text !== "" ? text : "kelvarn ended with status " + result.code;
    }

    // A file beside the .kvlevel, for the map on its way to or from the tool (the tile
    // sets' relative paths hold there).
    function scratchMap(kvlevelPath, what) {
        return folderOf(kvlevelPath) + "." + fileNameOf(kvlevelPath) + "." + what + ".tmx";
    }

    // A refusal: in Tiled's Issues and, where no window shows them (tiled --export-map),
    // on standard error.
    function report(text) {
        tiled.error(text);
        console.error("kelvarn: " + text);
        return text;
    }

    function removeFile(path) {
        if (File.exists(path)) File.remove(path);
    }

    var format = {
        name: "Kelvarn level",
        extension: "kvlevel",

        read: function (fileName) {
            var map = scratchMap(fileName, "read");
            try {
                var result = runTool(fileName, ["tiled", "--read", fileName, "-o", map]);
                if (result.code !== 0) throw new Error(message(result));
                return tiled.mapFormat("tmx").read(map);
            } finally {
                removeFile(map);
            }
        },

        write: function (map, fileName) {
            var edited = scratchMap(fileName, "save");
            try {
                var error = tiled.mapFormat("tmx").write(map, edited);
                if (error) return error;
                var result = runTool(fileName, ["tiled", "--store", fileName, edited]);
                if (result.code !== 0) return report(message(result));
                tiled.log(result.out.trim());
                return "";
            } catch (e) {
                return report(String(e.message || e));
            } finally {
                removeFile(edited);
            }
        },
    };

    // The .kvlevel of the map being edited; alerts and gives null when there is none.
    function activeKvLevel() {
        var asset = tiled.activeAsset;
        if (!asset || !asset.isTileMap || !/\.kvlevel$/i.test(asset.fileName || "")) {
            tiled.alert("Open a level's .kvlevel file of a Kelvarn project first.", "Kelvarn");
            return null;
        }
        return asset.fileName;
    }

    function viewLevel() {
        var kvlevelPath = activeKvLevel();
        if (!kvlevelPath) return;
        try {
            var level = readKvLevel(kvlevelPath);
            var tool = toolCandidates(kvlevelPath)[0];
            var viewer = tool === toolName ? viewerName : folderOf(tool) + viewerName;
            var help = run(viewer, ["--help"]);
            if (!help.started) {
                tiled.alert("Cannot start " + viewer + ".", "Kelvarn");
                return;
            }
            var args = [level.workingCopyPath];
            if (help.out.indexOf("--level") >= 0) args = ["--level", level.level].concat(args);
            var process = new Process();
            process.start(viewer, args);
            started.push(process);
        } catch (e) {
            tiled.alert(String(e.message || e), "Kelvarn");
        }
    }

    function checkArchive() {
        var kvlevelPath = activeKvLevel();
        if (!kvlevelPath) return;
        try {
            var level = readKvLevel(kvlevelPath);
            var result = runTool(kvlevelPath, ["check", level.workingCopyPath]);
            var text = result.code === 0 || result.code === 1 ? result.out.trim() : message(result);
            text.split("\n").forEach(function (line) {
                if (result.code === 0) tiled.log(line);
                else tiled.warn(line, null);
            });
            tiled.alert(text, "Kelvarn: check of " + fileNameOf(level.workingCopyPath));
        } catch (e) {
            tiled.alert(String(e.message || e), "Kelvarn");
        }
    }

    if (!tiled.mapFormat("kelvarn")) tiled.registerMapFormat("kelvarn", format);

    var view = tiled.registerAction("KelvarnViewLevel", viewLevel);
    view.text = "View this level in the Kelvarn viewer";
    var check = tiled.registerAction("KelvarnCheckArchive", checkArchive);
    check.text = "Check the archive";
    tiled.extendMenu("Map", [
        { separator: true },
        { action: "KelvarnViewLevel" },
        { action: "KelvarnCheckArchive" },
    ]);
})();

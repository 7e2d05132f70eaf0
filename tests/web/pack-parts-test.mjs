// The resource parts as the build writes them (tools/web/pack_parts.py) and as the page reads
// them (web/page/ovivolley-pack.js): every file lands in the part its first pattern names, a
// file no pattern takes stops the build, and the page refuses a part that is not one.
import { execFileSync, spawnSync } from "node:child_process";
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import vm from "node:vm";
import assert from "node:assert/strict";

const source = join(dirname(fileURLToPath(import.meta.url)), "..", "..");
const tool = join(source, "tools", "web", "pack_parts.py");

function loadPack() {
  const window = {};
  vm.runInNewContext(readFileSync(join(source, "web", "page", "ovivolley-pack.js"), "utf8"),
                     { window, TextDecoder, btoa, console });
  return window.OvivolleyPack;
}

function tree(root, files) {
  for (const [path, text] of Object.entries(files)) {
    mkdirSync(dirname(join(root, path)), { recursive: true });
    writeFileSync(join(root, path), text);
  }
}

const work = mkdtempSync(join(tmpdir(), "ovivolley-pack-parts-"));
try {
  const pack = loadPack();
  tree(join(work, "res"), {
    "background/loading.png": "splash picture",
    "background/menu.png": "menu picture",
    "common/btn.png": "",  // an empty file travels too
    "icons/icon.png": "left out",
  });
  tree(join(work, "fonts"), { "Sans.ttf": "a font" });
  const map = join(work, "map.txt");
  writeFileSync(map, "# comment\nbackground/loading.* splash\nbackground/* menu\nfonts/system-fonts/* menu  # fonts\ncommon/* play\nicons/* -\nbackground/loading.png play\n");
  const out = join(work, "out");
  const args = [tool, "--map", map, "--tree", join(work, "res"), "--tree", `${join(work, "fonts")}=fonts/system-fonts`, "--out", out];
  execFileSync("python3", args, { stdio: "pipe" });

  const read = (part) => {
    const bytes = readFileSync(join(out, `ovivolley-${part}.pack`));
    const buffer = bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.length);
    return Object.fromEntries(pack.unpack(part, buffer).map((f) => [f.path, Buffer.from(f.bytes).toString()]));
  };
  assert.deepEqual(read("splash"), { "background/loading.png": "splash picture" }, "the first pattern that takes a file wins");
  assert.deepEqual(read("menu"), { "background/menu.png": "menu picture", "fonts/system-fonts/Sans.ttf": "a font" });
  assert.deepEqual(read("play"), { "common/btn.png": "" });

  // New art that no line places stops the build, naming the file.
  tree(join(work, "res"), { "sound/new.mp3": "unplaced" });
  const refused = spawnSync("python3", args, { encoding: "utf8" });
  assert.notEqual(refused.status, 0, "a file no pattern takes must stop the build");
  assert.match(refused.stderr, /sound\/new\.mp3/);

  // The page refuses what is not a part, and paths that would leave the resources' folder.
  const part = (path, offset, size, total) => {
    const name = Buffer.from(path);
    const buffer = Buffer.alloc(total ?? 24 + name.length + 4);
    buffer.write("OVPK", 0);
    buffer.writeUInt32LE(1, 4);
    buffer.writeUInt32LE(1, 8);
    buffer.writeUInt32LE(name.length, 12);
    name.copy(buffer, 16);
    buffer.writeUInt32LE(offset ?? 24 + name.length, 16 + name.length);
    buffer.writeUInt32LE(size ?? 4, 20 + name.length);
    return buffer.buffer.slice(buffer.byteOffset, buffer.byteOffset + buffer.length);
  };
  assert.equal(pack.unpack("t", part("common/a.png")).length, 1, "the fixture itself is a good part");
  const bad = {
    "a wrong magic": (() => { const b = Buffer.from(part("a")); b.write("OVPX", 0); return b.buffer.slice(b.byteOffset, b.byteOffset + b.length); })(),
    "a file past the end": part("common/a.png", undefined, 400),
    "a parent folder": part("../saves/store/data.txt"),
    "an absolute path": part("/saves/x"),
    "a short index": part("common/a.png").slice(0, 14),
  };
  for (const [what, buffer] of Object.entries(bad)) {
    assert.throws(() => pack.unpack("t", buffer), (e) => e instanceof pack.PackError && /damaged/.test(e.message), what);
  }
  console.log("resource parts: packed and read back, unplaced art refused, damaged parts refused");
} finally {
  rmSync(work, { recursive: true, force: true });
}

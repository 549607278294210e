// Shrinks the page's script after the link, in place:
//   node minify.mjs build/web/rumblox.js build/web/rumblox.html
// emscripten minifies only white space and the wasm's import names without its closure
// compiler; terser (Debian's node-terser) also mangles every local and top-level name and
// drops dead code: about a quarter of the script's gzip size. The page's own script meets the
// generated one only in `Module`, which stays. On any failure the link's output (the .html)
// is removed, so the next build links again rather than ship the unminified script.
import fs from 'node:fs';
import {createRequire} from 'node:module';

const [script, linked] = process.argv.slice(2);
const require = createRequire(import.meta.url);
const load = () => {
  for (const name of ['terser', '/usr/share/nodejs/terser']) {
    try {
      return require(name);
    } catch (e) {
      if (e.code !== 'MODULE_NOT_FOUND') throw e;
    }
  }
  throw new Error('terser is not installed (Debian package node-terser)');
};

try {
  const code = fs.readFileSync(script, 'utf8');
  const {minify} = load();
  const out = await minify(code, {
    ecma: 2017,
    toplevel: true,
    compress: {passes: 2},
    mangle: {toplevel: true, reserved: ['Module']},
  });
  if (!out.code || !out.code.includes('"rumblox.wasm"')) throw new Error('the minified script lost the wasm name');
  fs.writeFileSync(script, out.code);
  console.log(`minify: ${script} ${code.length} -> ${out.code.length} bytes`);
} catch (e) {
  if (linked) fs.rmSync(linked, {force: true});
  console.error(`minify: ${e.message}`);
  process.exit(1);
}

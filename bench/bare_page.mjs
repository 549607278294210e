// The floor under the game's start: a page with only a canvas of the same size and the same
// WebGL 2 attributes as the game's, cleared once; its first frame in the page's clock.
export const BARE = `<!doctype html><html><head><meta name="viewport" content="width=device-width, initial-scale=1">
<style>html, body { margin: 0; height: 100%; background: #101820; } #c { display: block; width: 100%; height: 100%; }</style>
</head><body><canvas id="c"></canvas><script>
  const c = document.getElementById('c');
  c.width = Math.round(c.clientWidth * devicePixelRatio);
  c.height = Math.round(c.clientHeight * devicePixelRatio);
  const gl = c.getContext('webgl2', {alpha: false, antialias: true, depth: true, premultipliedAlpha: false});
  gl.clearColor(0.06, 0.09, 0.13, 1);
  gl.clear(gl.COLOR_BUFFER_BIT | gl.DEPTH_BUFFER_BIT);
  requestAnimationFrame(() => { window.bareFrame = performance.now(); });
</script></body></html>`;

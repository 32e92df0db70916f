// The JavaScript heap of a page by class, from the inspector's heap snapshot
// (WebKit's format): what the memory bench's web process holds in script.
// WebKitGTK's inspector may close the socket instead of sending a large
// snapshot: that answers why, rather than ending the bench.
export async function heapByClass(page) {
  let answer;
  try {
    answer = await page.send('Heap.snapshot');
  } catch (error) {
    return { unavailable: String(error?.message ?? error) };
  }
  const data = JSON.parse(answer?.result?.snapshotData ?? '{}');
  const { nodes = [], nodeClassNames = [] } = data;
  // Each node is [id, size, classNameIndex, flags].
  const byClass = new Map();
  let total = 0;
  for (let i = 0; i < nodes.length; i += 4) {
    const size = nodes[i + 1];
    const name = nodeClassNames[nodes[i + 2]] ?? '?';
    const entry = byClass.get(name) ?? { count: 0, bytes: 0 };
    entry.count += 1;
    entry.bytes += size;
    byClass.set(name, entry);
    total += size;
  }
  const top = [...byClass].sort((a, b) => b[1].bytes - a[1].bytes).slice(0, 15);
  return { totalMb: total / 1048576, top: top.map(([name, e]) => `${name} ${(e.bytes / 1048576).toFixed(1)} MB (${e.count})`) };
}

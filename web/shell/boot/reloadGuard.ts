// Inside the desktop program nothing may reload the page: a reload would drop
// every unsaved domain. Ctrl+S stays with the page (the save shortcut).
export function isReloadKey(event: Pick<KeyboardEvent, 'key' | 'ctrlKey' | 'metaKey' | 'getModifierState'>): boolean {
  if (event.key === 'F5') return true;
  if (event.key !== 'r' && event.key !== 'R') return false;
  // AltGr arrives as Ctrl+Alt on some layouts; a character typed with it is not a reload.
  const altGraph = typeof event.getModifierState === 'function' && event.getModifierState('AltGraph');
  return (event.ctrlKey && !altGraph) || event.metaKey;
}

export function installReloadKeyGuard(target: Window = window): () => void {
  const onKeyDown = (event: KeyboardEvent) => {
    if (!isReloadKey(event)) return;
    event.preventDefault();
    event.stopPropagation();
  };
  target.addEventListener('keydown', onKeyDown, { capture: true });
  return () => target.removeEventListener('keydown', onKeyDown, { capture: true });
}

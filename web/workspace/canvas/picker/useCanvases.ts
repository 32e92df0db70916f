// The project's canvases and the one open, for the picker and the board.
import { useCallback, useEffect, useState } from 'react';
import { dbCreateCanvas, dbDeleteCanvas, dbDuplicateCanvas, dbGetCanvases, dbRenameCanvas, type LocalCanvas } from '../../../data/functions';
import { isCrdtSyncEnabled } from '../../../data/crdt';
import { takeLastCanvas } from '../../../shell/store';
import { dropCanvasDoc } from '../crdt/canvasDoc';

export interface CanvasList {
  canvases: LocalCanvas[];
  openId: string | null;
  loaded: boolean;
  open(id: string | null): void;
  create(name: string): Promise<void>;
  rename(id: string, name: string): Promise<void>;
  duplicate(id: string): Promise<void>;
  remove(id: string): Promise<void>;
}

export function useCanvases(projectId: string | null): CanvasList {
  const [canvases, setCanvases] = useState<LocalCanvas[]>([]);
  const [openId, setOpenId] = useState<string | null>(null);
  const [loadedFor, setLoadedFor] = useState<string | null>(null);

  useEffect(() => {
    let live = true;
    setOpenId(null);
    setCanvases([]);
    if (!projectId) return;
    void dbGetCanvases(projectId).then((list) => {
      if (!live) return;
      setCanvases(list);
      // Another page may have asked for one canvas (search, the AI's canvas preview): that one opens, once.
      const asked = takeLastCanvas(projectId);
      setOpenId(asked && list.some((c) => c.id === asked) ? asked : null);
      setLoadedFor(projectId);
    });
    return () => {
      live = false;
    };
  }, [projectId]);

  const create = useCallback(async (name: string) => {
    if (!projectId) return;
    const canvas = await dbCreateCanvas(projectId, name);
    setCanvases((list) => [...list, canvas]);
    setOpenId(canvas.id);
  }, [projectId]);

  const rename = useCallback(async (id: string, name: string) => {
    const renamed = await dbRenameCanvas(id, name);
    if (renamed) setCanvases((list) => list.map((c) => (c.id === id ? renamed : c)));
  }, []);

  const duplicate = useCallback(async (id: string) => {
    const copy = await dbDuplicateCanvas(id);
    if (copy) setCanvases((list) => [...list, copy]);
  }, []);

  const remove = useCallback(async (id: string) => {
    await dbDeleteCanvas(id);
    if (projectId && isCrdtSyncEnabled()) dropCanvasDoc(projectId, id);
    setCanvases((list) => {
      const rest = list.filter((c) => c.id !== id);
      setOpenId((current) => (current === id ? (rest[0]?.id ?? null) : current));
      return rest;
    });
  }, [projectId]);

  return { canvases, openId, loaded: loadedFor === projectId, open: setOpenId, create, rename, duplicate, remove };
}

// Where each page's code lives. A page missing here shows the frame's own
// placeholder; each page's issue adds its line, loaded on first use.
import type { ComponentType } from 'react';
import type { PageId } from './pages';

export type PageModule = { default: ComponentType };

export const PAGE_MODULES: Partial<Record<PageId, () => Promise<PageModule>>> = {
  dashboard: () => import('../../workspace/dashboard'),
  editor: () => import('../../workspace/editor'),
  codex: () => import('../../workspace/codex'),
  planning: () => import('../../workspace/planning'),
  canvas: () => import('../../workspace/canvas'),
  settings: () => import('../../workspace/settings'),
  analytics: () => import('../../workspace/analytics'),
  comments: () => import('../../workspace/comments/page'),
};

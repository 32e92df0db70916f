// Stand-in page list for the dashboard browser tests while the frame's own
// list does not name the dashboard yet: the real pages, nothing else changed.
import type { PageId } from '../../../shell/frame/pages';
import type { PageModule } from '../../../shell/frame/pageModules';

export type { PageModule };

export const PAGE_MODULES: Partial<Record<PageId, () => Promise<PageModule>>> = {
  dashboard: () => import('../../../workspace/dashboard'),
  editor: () => import('../../../workspace/editor'),
};

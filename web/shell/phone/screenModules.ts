// Where each phone screen's code lives, loaded on first use.
import type { ComponentType } from 'react';
import type { PhoneScreenProps } from './screenProps';
import type { ScreenId } from './tabs';

export type ScreenModule = { default: ComponentType<PhoneScreenProps> };

export const SCREEN_MODULES: Record<ScreenId, () => Promise<ScreenModule>> = {
  dashboard: () => import('../../workspace/phone/dashboard/DashboardScreen'),
  editor: () => import('../../workspace/phone/editor/EditorScreen'),
  codex: () => import('../../workspace/phone/codex/CodexScreen'),
  canvas: () => import('../../workspace/phone/canvas/CanvasScreen'),
  comments: () => import('../../workspace/phone/CommentsScreen'),
  more: () => import('../../workspace/phone/MoreScreen'),
  planning: () => import('../../workspace/phone/planning/PlanningScreen'),
  analytics: () => import('../../workspace/phone/analytics/AnalyticsScreen'),
  settings: () => import('../../workspace/phone/settings/SettingsScreen'),
};

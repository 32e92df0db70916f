import type { Dictionary } from '../../deepMerge';
import common from './common';
import bootstrap from './bootstrap';
import crashRecovery from './crashRecovery';
import topbar from './topbar';
import globalSearch from './globalSearch';
import themes from './themes';
import mobile from './mobile';
import dashboard from './dashboard';
import genres from './genres';
import editor from './editor';
import commentsOverview from './commentsOverview';
import categoriesSettings from './categoriesSettings';
import chat from './chat';
import codex from './codex';
import planning from './planning';
import canvas from './canvas';
import analytics from './analytics';
import settings from './settings';
import io from './io';

const ar: Dictionary = { common, bootstrap, crashRecovery, topbar, globalSearch, themes, mobile, dashboard, genres, editor, commentsOverview, categoriesSettings, chat, codex, planning, canvas, analytics, settings, io };

export default ar;

// The Comments page as the frame loads it.
export { CommentsOverview as default } from './CommentsOverview';
